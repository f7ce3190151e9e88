// A gradual change of tempo: "accel.", "decel.", "rit." or a text of the user's. Between its markers the tempo runs
// from its begin value to its end value, both in percent of the tempo in force where it starts.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

// The numbers are stored.
enum class TempoChange { Accelerando = 3, Decelerando = 4, Ritenuto = 9 };

class CTempoChunkData : public CPlacedChunkData {
public:
    TBeginEnd GetValues() const { return m_values; }
    void SetValues(TBeginEnd percentages);

    // The vertical events between the markers.
    const std::vector<CVerticalEventChunk*>& GetMembers() const { return m_members; }
    CVerticalEventChunk* GetFirstMemberEvent() const { return m_members.empty() ? nullptr : m_members.front(); }
    CVerticalEventChunk* GetLastMemberEvent() const { return m_members.empty() ? nullptr : m_members.back(); }
    CScoreObject* GetFirstMember() const final;
    CScoreObject* GetLastMember() const final;
    void CollectMembers() final;
    bool RemoveMember(CScoreObject& member) final;
    void HighlightMembers(bool highlight) final;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

protected:
    CTempoChunkData(ObjectId id, KindTag kind) : CPlacedChunkData(id, kind, kAboveStaff) {}
    void Unlink() final;

private:
    void ReleaseMembers();

    std::vector<CVerticalEventChunk*> m_members;
    TBeginEnd m_values;
};

class CAccelerandoChunkData final : public CTempoChunkData {
public:
    explicit CAccelerandoChunkData(ObjectId id, TempoChange change = TempoChange::Accelerando);
    static CAccelerandoChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                         CMeasure& endMeasure, int endX, TempoChange change);

    TempoChange GetChange() const { return m_change; }
    int GetKind() const override { return static_cast<int>(m_change); }
    void ChangeValues(CUndoTransaction& transaction, int begin, int end);
    std::string GetCustomText() const override { return m_customText; }
    void SetCustomText(const std::string& text) override { m_customText = text; }

    bool Delete(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;

    TempoChange m_change;
    std::string m_customText;
};

} // namespace notavio
