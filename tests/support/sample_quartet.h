// A string quartet of any length, with beams, chords, rests, accidentals, dynamics and lyrics, for drawing and
// printing.

#pragma once

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

class CSampleQuartet {
public:
    CSampleQuartet(CScore& score, int barCount) : m_transaction(score)
    {
        const CUndoGroup group(m_transaction, "Sample");
        score.SetTitleAndComposer({"Quartet", "Anonymous"});
        CPart& part = *score.AddPart();
        part.SetParam(PartParam::ShowTitle, 1);
        part.SetParam(PartParam::ShowComposer, 1);
        CSystemManager& grid = part.GetSystemManager();
        while (grid.GetStaffCount() < 4)
            grid.AddStaff();
        while (grid.GetSystemCount() < barCount)
            grid.AddSystem();

        CTimeSignatureChunk::Create(m_transaction, *grid.GetFirstSystem(), {4, 4});
        for (const auto& bar : grid.GetSystems())
            bar->SetWidth(bar->IsFirst() ? 20000 : 15500);
        grid.GetFirstSystem()->SetParam(BarParam::LeftIndent, 5000);
        grid.GetLastSystem()->GetEndBarline()->SetType(BarlineType::Ending);
        for (const auto& staff : grid.GetStaves())
            FillStaff(*staff);
    }

private:
    void FillStaff(CStaff& staff)
    {
        const int index = staff.GetIndex();
        const TStaffNames names[] = {
            {"Violin I", "Vl. I"}, {"Violin II", "Vl. II"}, {"Viola", "Vla."}, {"Violoncello", "Vc."}};
        const ClefKind clefs[] = {ClefKind::Treble, ClefKind::Treble, ClefKind::Alto, ClefKind::Bass};
        staff.SetOwnNames(names[index]);
        staff.SetBracketing(index == 0 ? 0x33 : index == 3 ? 0x55 : 0x11);
        CClefChunk::Create(m_transaction, *staff.GetMeasure(0), 0, clefs[index]);
        CKeySignatureChunk::Create(m_transaction, *staff.GetMeasure(0), TKeySignature::FromFifths(2));
        for (const auto& measure : staff.GetMeasures())
            FillMeasure(*measure, measure->GetBarIndex() + 3 * index);
    }

    CVerticalEventChunk& AddEvent(CMeasure& measure, int eighth)
    {
        return *CVerticalEventChunk::Create(m_transaction, measure, 2400 + 3750 * eighth);
    }

    CStemChunk& AddNote(CMeasure& measure, int eighth, NoteValue value, int step, bool down, int dots = 0)
    {
        CVerticalEventChunk& event = AddEvent(measure, eighth);
        CStemChunk& stem = *CStemChunk::Create(m_transaction, event, 0, value, dots);
        const bool altered = eighth == 0 && step % 3 == 0;
        CNoteChunk::Create(m_transaction, stem, PositionOfStep(step),
                           {altered ? Accidental::Natural : Accidental::None});
        stem.ChangeStemHeight(m_transaction, (down ? -7 : 7) * kFinePerStep);
        if (measure.GetStaff()->GetIndex() == 3 && eighth % 4 == 0)
            event.ChangeLyricText(m_transaction, 0, eighth == 0 ? "glo" : "ry", eighth == 0 ? '-' : ' ');
        return stem;
    }

    void AddRun(CMeasure& measure, int firstEighth, int firstStep, int direction)
    {
        CBeamChunkData& beam = *CBeamChunkData::Create(m_transaction, *measure.GetStaff());
        for (int note = 0; note < 4; ++note) {
            beam.Associate(m_transaction, AddNote(measure, firstEighth + note, NoteValue::Eighth,
                                                  firstStep + direction * note, firstStep + direction >= 4));
        }
        beam.AutoPlace(m_transaction);
    }

    void FillMeasure(CMeasure& measure, int seed)
    {
        const int step = 1 + seed * 5 % 9;
        if (seed % 4 == 0) {
            AddRun(measure, 0, step, 1);
            AddRun(measure, 4, step + 3, -1);
        } else if (seed % 4 == 1) {
            AddNote(measure, 0, NoteValue::Quarter, step, step >= 4, 1);
            AddNote(measure, 3, NoteValue::Eighth, step - 1, step > 4);
            AddRun(measure, 4, step - 2, 1);
        } else if (seed % 4 == 2) {
            CStemChunk& chord = AddNote(measure, 0, NoteValue::Half, step, step >= 4);
            CNoteChunk::Create(m_transaction, chord, PositionOfStep(step + 2));
            CRestChunk::Create(m_transaction, AddEvent(measure, 4), 0, NoteValue::Quarter);
            AddNote(measure, 6, NoteValue::Quarter, step + 1, step >= 3);
        } else {
            for (int beat = 0; beat < 4; ++beat) {
                const bool down = step + beat >= 4;
                AddNote(measure, 2 * beat, NoteValue::Quarter, step + beat, down)
                    .ChangeArticulation(m_transaction, Articulation::Staccato, down);
            }
        }
        if (measure.GetBarIndex() % 8 == 0 && measure.GetStaff()->GetIndex() < 3)
            CDynaSymbolChunk::Create(m_transaction, measure, DynamicsKind::MF, 2000);
    }

    CUndoTransaction m_transaction;
};

} // namespace notavio
