// Tiny scores written inline, for the tests of every layer that works on the model:
//
//     CTestScore test({"treble key:-1 3/4 f4 a4+c5/8 bb4 r/4 | f5/2. v2 f4/4 g4 a4", "bass f3/2. | f2"});
//
// Each text is one staff, and its words are:
//
//     treble bass alto drums     a clef
//     key:2  key:-3              a key signature, in sharps or flats
//     3/4                        a time signature
//     c4  f#5  bb3  c4+e4  r     a note (c4 is middle C, named as it sounds), a chord, a rest
//     /8  /4.  after any of them the value, which lasts until the next one is given
//     v2                         goes back to the start of the bar, in that voice (1 to 4)
//     |                          the next bar, in the first voice

#pragma once

#include "base/text.h"
#include "model/operations/undo_transaction.h"
#include "model/score/enf_file.h"
#include "model/score/enf_read_stream.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <map>

namespace notavio {

class CStaffTextReader {
public:
    CStaffTextReader(CUndoTransaction& transaction, CStaff& staff)
        : m_transaction(transaction), m_measure(staff.GetMeasure(0))
    {
    }

    void Read(std::string_view text)
    {
        for (const std::string_view word : Split(text, ' ')) {
            if (!word.empty())
                ReadWord(word);
        }
    }

private:
    void ReadWord(std::string_view word)
    {
        static const std::map<std::string_view, ClefKind> kClefs = {{"treble", ClefKind::Treble},
                                                                    {"bass", ClefKind::Bass},
                                                                    {"alto", ClefKind::Alto},
                                                                    {"drums", ClefKind::Percussion}};
        const std::vector<std::string_view> halves = Split(word, '/');
        if (word == "|") {
            CSystemManager& grid = *m_measure->GetSystemManager();
            if (!m_measure->GetNext())
                grid.InsertSystem(m_transaction, CSystemManager::kEnd);
            m_measure = m_measure->GetNext();
            m_time = m_voice = 0;
        } else if (kClefs.contains(word)) {
            CClefChunk::Create(m_transaction, *m_measure, m_time == 0 ? 0 : GetX() - kMargin, kClefs.at(word));
        } else if (word.starts_with("key:")) {
            CKeySignatureChunk::Create(m_transaction, *m_measure, TKeySignature::FromFifths(Number(word.substr(4))));
        } else if (word.front() == 'v') {
            m_voice = Number(word.substr(1)) - 1;
            m_time = 0;
        } else if (ParseInt(halves.front())) {
            CTimeSignatureChunk::Create(m_transaction, *m_measure->GetSystem(),
                                        {Number(halves.at(0)), Number(halves.at(1))});
        } else {
            if (halves.size() > 1)
                ReadValue(halves[1]);
            AddSound(halves.front());
        }
    }

    void ReadValue(std::string_view text)
    {
        m_dots = static_cast<int>(std::ranges::count(text, '.'));
        int code = DurationCode(NoteValue::Whole);
        for (int parts = Number(text.substr(0, text.find('.'))); parts > 1; parts /= 2)
            ++code;
        m_value = NoteValueOfCode(code);
    }

    void AddSound(std::string_view pitches)
    {
        CVerticalEventChunk* event = m_measure->FindVerticalEvent(GetX());
        if (!event)
            event = CVerticalEventChunk::Create(m_transaction, *m_measure, GetX());
        m_time += TicksOf(m_value, m_dots);
        if (pitches == "r") {
            CRestChunk::Create(m_transaction, *event, m_voice, m_value, m_dots);
            return;
        }
        CStemChunk* stem = CStemChunk::Create(m_transaction, *event, m_voice, m_value, m_dots);
        for (const std::string_view pitch : Split(pitches, '+')) {
            const std::string_view signs = pitch.substr(1, pitch.size() - 2);
            const auto letter = static_cast<int>(std::string_view("cdefgab").find(pitch.front()));
            const int step = 7 * (pitch.back() - '0' + 1) + letter;
            const auto alteration = static_cast<int>(std::ranges::count(signs, '#') - std::ranges::count(signs, 'b'));
            const CClefChunk* clef = m_measure->GetClefAt(event->GetPosition());
            const int line = CClefChunk::GetStaffPosition(clef ? clef->GetKind() : ClefKind::Treble, letter, step / 7);
            CNoteChunk::Create(m_transaction, *stem, OnStaff(line))->SetWrittenPitch(m_transaction, {step, alteration});
        }
    }

    static int Number(std::string_view text) { return ParseInt(text).value(); }
    int GetX() const { return 2 * kMargin + Scale(m_time, kMeasureSpan * 3 / 4, m_measure->GetLength()); }

    static constexpr int kMargin = 1024;

    CUndoTransaction& m_transaction;
    CMeasure* m_measure;
    int m_time = 0;
    int m_voice = 0;
    NoteValue m_value = NoteValue::Quarter;
    int m_dots = 0;
};

// A document whose history starts after the score has been built.
class CTestScore : public CScoreDocument {
public:
    explicit CTestScore(std::initializer_list<std::string_view> staves = {"treble"}) { AddPart(staves); }

    CPart& AddPart(std::initializer_list<std::string_view> staves)
    {
        CPart& part = *GetScore().AddPart();
        CSystemManager& grid = part.GetSystemManager();
        CUndoTransaction unrecorded(GetScore());
        int index = 0;
        for (const std::string_view text : staves) {
            const CUndoGroup group(unrecorded, "");
            CStaffTextReader(unrecorded, index++ == 0 ? *grid.GetStaff(0) : *grid.AddStaff()).Read(text);
        }
        FlushChanges();
        return part;
    }

    // All of these are in the first part, and count from 0.
    CSystemManager& Grid() const { return GetScore().GetPart(0)->GetSystemManager(); }
    CSystem& Bar(int bar) const { return *Grid().GetSystem(bar); }
    CStaff& Staff(int staff = 0) const { return *Grid().GetStaff(staff); }
    CMeasure& Measure(int bar, int staff = 0) const { return *Grid().GetMeasure(bar, staff); }
    CVerticalEventChunk& Event(int bar, int index, int staff = 0) const
    {
        return *Measure(bar, staff).GetVerticalEvents().at(static_cast<std::size_t>(index));
    }

    // Every object of a class, in all parts and in the order of the file.
    template <class T>
    std::vector<T*> All() const
    {
        ObjectList objects;
        GetScore().CollectObjects(objects);
        std::vector<T*> found;
        for (CScoreObject* object : objects) {
            if (T* typed = dynamic_cast<T*>(object))
                found.push_back(typed);
        }
        return found;
    }

    // Equal for equal scores.
    TBytes Saved() const { return WriteENF(*this); }
    CStatus Open(TBytes bytes)
    {
        CENFReadStream stream(std::move(bytes));
        return ReadENF(*this, stream);
    }
};

} // namespace notavio
