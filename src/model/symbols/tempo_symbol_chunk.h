// A tempo word such as "Allegro", with the tempo it is played at, in quarter notes per minute.

#pragma once

#include "model/symbols/midi_change_interfaces.h"
#include "model/symbols/simple_measure_chunk.h"

namespace notavio {

// The numbers are stored.
enum class TempoWord { Lento = 1, Largo, Adagio, Andante, Allegro, Allegretto, Presto, Prestissimo, ATempo };

class CTempoSymbolChunk final : public CSimpleMeasureChunk, public ITempoChange {
public:
    // As a tempo value: whatever the score's default tempo is.
    static constexpr int kScoreTempo = 0;

    // Starts with the tempo that the settings give for the word.
    explicit CTempoSymbolChunk(ObjectId id, TempoWord word = TempoWord::Lento);
    static CTempoSymbolChunk* Create(CUndoTransaction& transaction, CMeasure& measure, TempoWord word, int x);

    TempoWord GetKind() const { return static_cast<TempoWord>(GetSubType()); }
    int GetTempoValue() const { return m_tempo; }
    void SetTempoValue(int quarterTempo);
    void ChangeTempo(CUndoTransaction& transaction, int quarterTempo);

    int GetTempo() const override;
    void SetTempo(CUndoTransaction& transaction, int quarterTempo) override { ChangeTempo(transaction, quarterTempo); }
    int GetTimePosition() const override { return CMeasureChunk::GetTimePosition(); }
    void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) override;

    bool HasCustomText() const { return !m_text.empty(); }
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    int GetWidth() const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

private:
    void DrawMark(CScoreDrawContext& context, int x) const override;
    void ReadFields(CENFReadStream& stream) override;
    void WriteFields(CENFWriteStream& stream) const override;

    int m_tempo = kScoreTempo;
    std::string m_text;
};

} // namespace notavio
