// The texts of a MIDI file. A file does not say how they are encoded, so they are kept as its bytes and written back
// unchanged; GetDisplayText is the same text as UTF-8.

#pragma once

#include "model/midi/meta_events.h"

namespace notavio {

// Plain text, markers, cue points, and program and device names.
class CMidiMetaText : public CMidiMetaEvent {
public:
    CMidiMetaText(int id, int type, std::string text = {}) : CMidiMetaEvent(id, type), m_text(std::move(text)) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiMetaText>(*this); }
    virtual std::string GetText() const { return m_text; }
    virtual void SetText(std::string text) { m_text = std::move(text); }
    std::string GetDisplayText() const;
    TBytes GetData() const override;
    bool SetData(TByteSpan data) override;

    // Makes the class that belongs to the type; null when that is no text.
    static CMidiMetaText* Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                 std::string text);
    void ChangeText(CUndoTransaction& transaction, std::string text);

private:
    std::string m_text;
};

class CMidiCopyrightText final : public CMidiMetaText {
public:
    explicit CMidiCopyrightText(int id) : CMidiMetaText(id, midi_meta::kCopyright) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiCopyrightText>(*this);
    }
};

// The first one in a free track names the track; in the track of a staff it shows the staff's name.
class CMidiTrackNameText final : public CMidiMetaText {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kTrackName);

    explicit CMidiTrackNameText(int id, std::string name = {}) : CMidiMetaText(id, kKind.subType, std::move(name)) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiTrackNameText>(*this);
    }
    std::string GetText() const override;
};

// Shows and sets the name of its instrument, where it has one.
class CMidiInstrumentNameText final : public CMidiMetaText {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kInstrumentName);

    explicit CMidiInstrumentNameText(int id) : CMidiMetaText(id, kKind.subType) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiInstrumentNameText>(*this);
    }
    std::string GetText() const override;
    void SetText(std::string text) override;
    // Begins with a channel prefix for the instrument.
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;

    static CMidiInstrumentNameText* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                           CMidiInstrument* instrument);
};

// A syllable for the karaoke view, as UTF-8.
struct TMidiLyric {
    std::string text;
    char separator = ' '; // A space ends a word, a hyphen does not.
    int time = 0;         // In its measure.
    int length = 0;
};

class CMidiLyricText final : public CMidiMetaText {
public:
    static constexpr TMidiEventKind kKind = TMidiEventKind::Meta(midi_meta::kLyric);

    explicit CMidiLyricText(int id, std::string text = {}) : CMidiMetaText(id, kKind.subType, std::move(text)) {}

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiLyricText>(*this); }
    char GetHyphen() const;
    // Without its separator; "_" when there is no text.
    std::string GetSyllableText() const;
    TMidiLyric GetLyric() const { return {GetSyllableText(), GetHyphen(), GetTime(), 0}; }

    static CMidiLyricText* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, std::string text);
};

} // namespace notavio
