#pragma once

// The side of a barline that the grid of a part looks after: its place between two bars, and the bar number there.

#include "model/symbols/chunk.h"

namespace notavio {

class CPart;
class CSystem;

class CBarBoundary : public CChunk {
public:
    explicit CBarBoundary(ObjectId id);

    CPart* GetPart() const;
    // Null before the first bar and after the last.
    CSystem* GetLeftBar() const { return m_leftBar; }
    CSystem* GetRightBar() const { return m_rightBar; }
    // The number of the bar that starts here.
    int GetBarNumber() const { return m_barNumber; }

    // A single line without endings, jumps or breaks, which is not missed when a bar takes it along.
    virtual bool IsPlain() const = 0;

    bool IsAlwaysCopied() const override { return true; }
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    // A barline only comes and goes with a bar.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;

protected:
    // The ids of the left bar, the right bar and the part.
    void ReadPlace(CENFReadStream& stream);
    void WritePlace(CENFWriteStream& stream) const;

private:
    friend class CSystemManager;

    CSystem* m_leftBar = nullptr;
    CSystem* m_rightBar = nullptr;
    int m_barNumber = 0;
};

} // namespace notavio
