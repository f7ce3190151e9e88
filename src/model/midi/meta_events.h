// The events of a MIDI file that make no sound: numbers, tempo, signatures, the end of a track, and any other type as
// raw bytes. The texts are in text_events.h.

#pragma once

#include "base/bytes.h"
#include "model/midi/track_event.h"

#include <optional>

namespace notavio {

class CMidiMetaEvent : public CMidiTrackEvent {
public:
    int GetSubType() const override { return m_type; }
    int GetMessageCount() const override { return 0; }
    TMidiMessage GetMessage(int) const override { return 0; }
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;

    // The bytes that follow type and length in a file. Too few of them, or senseless ones, are refused.
    virtual TBytes GetData() const = 0;
    virtual bool SetData(TByteSpan data) = 0;

protected:
    CMidiMetaEvent(int id, int type) : CMidiTrackEvent(id, MidiStatus::Meta), m_type(type) {}

private:
    int m_type;
};

class CMidiMetaData final : public CMidiMetaEvent {
public:
    CMidiMetaData(int id, int type, TBytes data = {}) : CMidiMetaEvent(id, type), m_data(std::move(data)) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiMetaData>(*this); }
    TBytes GetData() const override { return m_data; }
    bool SetData(TByteSpan data) override;

    static CMidiMetaData* Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time, TBytes data);
    void ChangeData(CUndoTransaction& transaction, TBytes data);

private:
    TBytes m_data;
};

// A sequence number, a channel prefix or a port prefix.
class CMidiMetaNumber final : public CMidiMetaEvent {
public:
    CMidiMetaNumber(int id, int type, int value = 0) : CMidiMetaEvent(id, type), m_value(value) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiMetaNumber>(*this); }
    MidiEventRank GetRank() const override;
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    TBytes GetData() const override;
    bool SetData(TByteSpan data) override;

    static CMidiMetaNumber* Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time, int value);
    void ChangeValue(CUndoTransaction& transaction, int value);

private:
    std::size_t GetDataLength() const;

    int m_value;
};

class CMidiMetaEOT final : public CMidiMetaEvent {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kEndOfTrack);

    explicit CMidiMetaEOT(int id) : CMidiMetaEvent(id, kKind.subType) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiMetaEOT>(*this); }
    MidiEventRank GetRank() const override { return MidiEventRank::EndOfTrack; }
    TBytes GetData() const override { return {}; }
    bool SetData(TByteSpan) override { return true; }

    static CMidiMetaEOT* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time);
    // A track has only one end.
    CMidiTrackEvent* InsertCopy(CUndoTransaction&, CMidiMeasure&, int) const override { return nullptr; }
    void MoveTo(CUndoTransaction& transaction, int absTime) override;
    void Delete(CUndoTransaction& transaction) override;
};

// Between beats per minute and microseconds per quarter note, in either direction; 0 for less than 1.
int ConvertTempoBpm(int value);

class CMidiTempo final : public CMidiMetaEvent {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kTempo);
    static constexpr int kDefaultTempo = 500'000;
    static constexpr int kSlowestTempo = 0xFFFFFF;
    // Stands in the port's place in a message, followed by the tempo.
    static constexpr TMidiMessage kMessageCode = 137;

    explicit CMidiTempo(int id, int microseconds = kDefaultTempo) : CMidiMetaEvent(id, kKind.subType)
    {
        SetTempo(microseconds);
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiTempo>(*this); }
    bool IsConductorEvent() const override { return true; }

    // Microseconds per quarter note.
    int GetTempo() const { return m_tempo; }
    void SetTempo(int microseconds) { m_tempo = std::clamp(microseconds, 0, kSlowestTempo); }
    int GetBpm() const { return ConvertTempoBpm(m_tempo); }
    void SetBpm(int bpm) { SetTempo(ConvertTempoBpm(bpm)); }

    int GetMessageCount() const override { return 1; }
    TMidiMessage GetMessage(int index) const override;
    TBytes GetData() const override;
    bool SetData(TByteSpan data) override;

    static CMidiTempo* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, int microseconds);
    void ChangeTempo(CUndoTransaction& transaction, int microseconds);

private:
    int m_tempo = kDefaultTempo;
};

struct TMidiSmpteOffset {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
    std::uint8_t fractionalFrames = 0;

    bool operator==(const TMidiSmpteOffset&) const = default;
};

class CMidiMetaSMPTE final : public CMidiMetaEvent {
public:
    explicit CMidiMetaSMPTE(int id, TMidiSmpteOffset offset = {})
        : CMidiMetaEvent(id, midi_meta::kSmpteOffset), m_offset(offset)
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiMetaSMPTE>(*this); }
    TMidiSmpteOffset GetOffset() const { return m_offset; }
    void SetOffset(TMidiSmpteOffset offset) { m_offset = offset; }
    TBytes GetData() const override;
    bool SetData(TByteSpan data) override;

    static CMidiMetaSMPTE* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                  TMidiSmpteOffset offset);
    void ChangeOffset(CUndoTransaction& transaction, TMidiSmpteOffset offset);

private:
    TMidiSmpteOffset m_offset;
};

// Marks the start of a bar that has a time signature of its own. The values are the bar's, not the event's.
class CMidiTimeSignature final : public CMidiMetaEvent {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kTimeSignature);
    // Stands in the port's place in a message, followed by the numerator and the denominator's power of two.
    static constexpr TMidiMessage kMessageCode = 147;

    explicit CMidiTimeSignature(int id) : CMidiMetaEvent(id, kKind.subType) {}

    static std::optional<TMidiMeter> Decode(TByteSpan data);
    static TBytes Encode(const TMidiMeter& meter);

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiTimeSignature>(*this);
    }
    bool IsConductorEvent() const override { return true; }
    void SetTimes(int, int) override {}
    TMidiMeter GetFields() const;

    int GetMessageCount() const override { return 1; }
    TMidiMessage GetMessage(int index) const override;
    TBytes GetData() const override { return Encode(GetFields()); }
    bool SetData(TByteSpan data) override;

    static CMidiTimeSignature* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, const TMidiMeter& meter);
    CMidiTrackEvent* InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const override;
    void ChangeTimeSignature(CUndoTransaction& transaction, const TMidiMeter& meter);
    // The bars that the event leaves return to the time signature before them.
    void MoveTo(CUndoTransaction& transaction, int absTime) override;
    void Delete(CUndoTransaction& transaction) override;

private:
    void GiveUpBars(CUndoTransaction& transaction);
};

class CMidiMetaKeySignature final : public CMidiMetaEvent {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kKeySignature);
    static constexpr int kMaxAccidentals = 7;

    explicit CMidiMetaKeySignature(int id, TMidiKeySignature key = {}) : CMidiMetaEvent(id, kKind.subType)
    {
        SetKey(key);
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiMetaKeySignature>(*this);
    }
    TMidiKeySignature GetKey() const { return m_key; }
    void SetKey(TMidiKeySignature key);
    void SetSharpsFlats(int sharps) { SetKey({sharps, m_key.minor}); }
    void SetTonality(bool minor) { m_key.minor = minor; }
    TBytes GetData() const override;
    bool SetData(TByteSpan data) override;

    static CMidiMetaKeySignature* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                         TMidiKeySignature key);
    void ChangeKeySignature(CUndoTransaction& transaction, TMidiKeySignature key);
    void ChangeSharpsFlats(CUndoTransaction& transaction, int sharps)
    {
        ChangeKeySignature(transaction, {sharps, m_key.minor});
    }
    void ChangeTonality(CUndoTransaction& transaction, bool minor)
    {
        ChangeKeySignature(transaction, {m_key.sharps, minor});
    }

private:
    TMidiKeySignature m_key;
};

} // namespace notavio
