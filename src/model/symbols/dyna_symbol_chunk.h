// A dynamics mark such as "mf". It scales the velocities of the notes that follow it on its staff.

#pragma once

#include "model/symbols/simple_measure_chunk.h"

namespace notavio {

// The numbers are stored. Those below PPP have no word and serve for marks with a text of their own.
enum class DynamicsKind { None = 0, PPP = 3, PP, P, MP, MF, F, FF, FFF, SF, SFZ, PPPP, FFFF, FP };

class CDynaSymbolChunk final : public CSimpleMeasureChunk {
public:
    // Starts with the volume that the settings give for the kind.
    explicit CDynaSymbolChunk(ObjectId id, DynamicsKind kind = DynamicsKind::None);
    static CDynaSymbolChunk* Create(CUndoTransaction& transaction, CMeasure& measure, DynamicsKind kind, int x);

    DynamicsKind GetKind() const { return static_cast<DynamicsKind>(GetSubType()); }
    // In percent of a note's own velocity.
    int GetVolume() const { return m_volume; }
    void SetVolume(int percent);
    void ChangeVolume(CUndoTransaction& transaction, int percent);

    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    int GetWidth() const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

private:
    void DrawMark(CScoreDrawContext& context, int x) const override;
    void ReadFields(CENFReadStream& stream) override;
    void WriteFields(CENFWriteStream& stream) const override;

    int m_volume = 0;
    std::string m_text;
};

} // namespace notavio
