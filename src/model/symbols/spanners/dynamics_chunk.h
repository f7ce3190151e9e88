// A gradual change of loudness, written as a word or as a hairpin. The notes between its markers are played with
// velocities that run from its begin value to its end value.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

// The numbers are stored.
enum class DynamicsChange { Crescendo = 1, Decrescendo = 2 };

class CDynamicsChunkData : public CRangeSpanner<CPlacedChunkData> {
public:
    int GetKind() const final { return static_cast<int>(m_change); }
    bool IsCrescendo() const { return m_change == DynamicsChange::Crescendo; }

    // As MIDI velocities.
    TBeginEnd GetVelocities() const { return m_velocities; }
    void SetVelocities(TBeginEnd velocities);
    void ChangeVelocities(CUndoTransaction& transaction, int begin, int end);

    bool Delete(CUndoTransaction& transaction) final;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

protected:
    CDynamicsChunkData(ObjectId id, KindTag kind, DynamicsChange change, int placement);

private:
    DynamicsChange m_change;
    TBeginEnd m_velocities;
};

// "crescendo", "decrescendo" or a text of the user's.
class CCrescendoChunkData final : public CDynamicsChunkData {
public:
    explicit CCrescendoChunkData(ObjectId id, DynamicsChange change = DynamicsChange::Crescendo);
    static CCrescendoChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                       CMeasure& endMeasure, int endX, DynamicsChange change, int voice = kNoVoice);

    std::string GetCustomText() const override { return m_customText; }
    void SetCustomText(const std::string& text) override { m_customText = text; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;

    std::string m_customText;
};

class CHairpinChunkData final : public CDynamicsChunkData {
public:
    explicit CHairpinChunkData(ObjectId id, DynamicsChange change = DynamicsChange::Crescendo);
    static CHairpinChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                     CMeasure& endMeasure, int endX, DynamicsChange change, int voice = kNoVoice);

    // Half the height of the open end, in fine units. It is the primary value.
    int GetOpening() const { return m_opening; }
    void SetOpening(int opening);
    int GetPrimaryValue() const override { return m_opening; }
    void SetPrimaryValue(int value) override { SetOpening(value); }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;

    int m_opening = 2 * kFinePerStep;
};

} // namespace notavio
