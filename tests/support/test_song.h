// Small MIDI songs for tests, and their contents as text.

#pragma once

#include "base/text.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

namespace notavio {

inline std::string ToHex(TByteSpan bytes)
{
    std::string text;
    for (const int byte : bytes)
        text += Format(text.empty() ? "%02X" : " %02X", byte);
    return text;
}

inline TBytes FromHex(std::string_view text)
{
    TBytes bytes;
    for (const std::string_view word : Split(text, ' ')) {
        if (!word.empty())
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(word), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    event.Write(buffer, TimeKind::Performed);
    return ToHex(buffer.Bytes());
}

// Each event as its time and its bytes, such as "480: 90 3C 40". A tied continuation has a "~" in front.
inline std::vector<std::string> ListEvents(const CMidiTrack& track)
{
    std::vector<std::string> lines;
    for (const CMidiTrackEvent* event = track.GetEventAfter(nullptr); event; event = track.GetEventAfter(event)) {
        const CMidiNote* note = AsMidiNote(event);
        lines.push_back(Format("%s%d: ", note && note->GetPrevTie() ? "~" : "", event->GetAbsTime()) + ToHex(*event));
    }
    return lines;
}

// A document with one part of empty 4/4 bars of 480 ticks, and one free track after the conductor.
class CTestSong : public CScoreDocument {
public:
    explicit CTestSong(int barCount = 4)
    {
        GetMidi().CreatePart(0).InsertEmptyTrack(1);
        for (int bar = 0; bar < barCount; ++bar)
            Part().AppendSystem(true);
    }

    CMidiPart& Part() const { return *GetMidi().GetPart(0); }
    CMidiTrack& Track(int index = 1) const { return *Part().GetTrack(index); }
    CMidiSystem& Bar(int index) const { return *Part().GetSystemByIndex(index); }
    CMidiMeasure& Measure(int bar, int track = 1) const { return *Bar(bar).GetMeasureAt(track); }
};

// Unrecorded.
inline CMidiNote& AddNote(CMidiTrack& track, int time, int length, int key = 60, CMidiInstrument* instrument = nullptr)
{
    CMidiNote& note = *track.PlaceEvent(std::make_unique<CMidiNote>(track.GetPart().GetMidi().NewId(), key, 64), time);
    note.SetInstrument(instrument);
    track.SetNoteLength(note, length);
    return note;
}

// A score of empty bars with its twins.
class CTestTwins : public CScoreDocument {
public:
    explicit CTestTwins(int barCount, int staffCount = 1, int partCount = 1)
    {
        CUndoTransaction unrecorded(GetScore());
        for (int part = 0; part < partCount; ++part) {
            CSystemManager& grid = GetScore().AddPart()->GetSystemManager();
            for (int staff = 1; staff < staffCount; ++staff)
                grid.AddStaff();
            for (int bar = 1; bar < barCount; ++bar)
                grid.InsertSystem(unrecorded, CSystemManager::kEnd);
        }
        // The song follows the score.
        FlushChanges();
    }

    CMidiPart& Part(int index = 0) const { return *GetMidi().GetPart(index); }
    CMidiTrack& Track(int index = 1) const { return *Part().GetTrack(index); }
};

} // namespace notavio
