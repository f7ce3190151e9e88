// The makers of stems, notes, rests, beams, tablature and arpeggios.
#include "recognition/builder/score_builder.h"

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/notes/stave_params.h"

namespace notavio {
namespace {

constexpr int kFarthestRest = 20;  // In steps beyond the staff.
constexpr int kStepRounding = 119; // In fine units.

int PositionOfCode(int code, int staffOffset)
{
    const StaffSelector staff = staffOffset < 0   ? StaffSelector::Above
                                : staffOffset > 0 ? StaffSelector::Below
                                                  : StaffSelector::Own;
    return OnStaff(kMiddleLine + code - kMiddleLinePosition, staff);
}

// A rest near the middle line is meant to stand on it, and the short ones are measured a step too far inwards.
int SettleRestLine(int line, NoteValue value)
{
    const int rise = line - kMiddleLine;
    if (std::abs(rise) <= 1)
        return kMiddleLine;
    return value > NoteValue::Half && std::abs(rise) > 2 ? line + (rise > 0 ? 1 : -1) : line;
}

} // namespace

CStemChunk* CScoreBuilder::MakeStem(int staff, int x, NoteValue value, int dots, bool isUp, CBeamChunkData* beam)
{
    const TMeasurePlace place = FindMeasure(staff, x);
    if (!place)
        return nullptr;
    // Of two stems in one column the one that points up comes first.
    const int position = std::clamp(place.measure->XToPosition(place.offset + (isUp ? -1 : 1)), 0, kMeasureSpan - 1);
    CVerticalEventChunk& event = *CVerticalEventChunk::Create(*m_transaction, *place.measure, position);
    CStemChunk* stem = CStemChunk::Create(*m_transaction, event, kNoVoice, value, dots);
    if (stem && beam)
        beam->Associate(*m_transaction, *stem);
    return stem;
}

CNoteChunk* CScoreBuilder::MakeNote(CStemChunk& stem, int position, Accidental accidental, int staffOffset,
                                    const TRect& rect)
{
    const int pitch = PositionOfCode(position, staffOffset);
    if (stem.FindNote(pitch))
        return nullptr;
    CNoteChunk* note = CNoteChunk::Create(*m_transaction, stem, pitch, {accidental});
    if (note)
        note->SetImageRect(OnPage(rect));
    return note;
}

void CScoreBuilder::SetStemLength(int staff, CStemChunk& stem, bool isUp, const TRect& rect)
{
    const int length = std::abs(ToStaffPos(staff, rect.TopLeft()) - ToStaffPos(staff, {rect.left, rect.bottom}));
    stem.SetStemHeight(std::max(length, kFinePerStep) * (isUp ? 1 : -1));
    stem.RecalcNoteLayout();
}

CBeamChunkData* CScoreBuilder::MakeBeam(int staff, TPoint start, TPoint end)
{
    if (!GetStaff(staff))
        return nullptr;
    CBeamChunkData* beam = CBeamChunkData::Create(*m_transaction, *GetStaff(staff));
    beam->SetEnds({ToStaffPos(staff, start), ToStaffPos(staff, end)});
    return beam;
}

CStemChunk* CScoreBuilder::MakeGraceNote(int staff, const TRect& rect, int position)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    CVerticalEventChunk& event = *CVerticalEventChunk::Create(*m_transaction, *place.measure, place.position, true);
    CStemChunk* stem = CStemChunk::Create(*m_transaction, event, kNoVoice, NoteValue::Eighth);
    MakeNote(*stem, position, Accidental::None, 0, rect);
    stem->SetStemHeight(CStemChunk::kDefaultHeight / 2);
    stem->RecalcNoteLayout();
    return stem;
}

CRestChunk* CScoreBuilder::MakeRest(int staff, const TRect& rect, NoteValue value, int dots)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    const int row = value < NoteValue::Quarter ? rect.bottom : rect.Center().y;
    const int line = LineOf(FromFine(ToStaffPos(staff, {rect.left, row}) + kStepRounding));
    if (line - place.measure->GetTopLine() > kFarthestRest || place.measure->GetBottomLine() - line > kFarthestRest)
        return nullptr;

    CVerticalEventChunk& event = *CVerticalEventChunk::Create(*m_transaction, *place.measure, place.position);
    CRestChunk* rest = CRestChunk::Create(*m_transaction, event, kNoVoice, value, dots);
    rest->SetBasePitch(OnStaff(SettleRestLine(line, value)));
    rest->SetImageRect(OnPage(rect));
    return rest;
}

CTabulatureStemChunk* CScoreBuilder::MakeTablatureStem(int staff, const TRect& rect, NoteValue value, int dots)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    CVerticalEventChunk& event = *CVerticalEventChunk::Create(*m_transaction, *place.measure, place.position);
    CTabulatureStemChunk* stem = CTabulatureStemChunk::Create(*m_transaction, event, 0, value, dots);
    if (stem)
        stem->SetImageRect(OnPage(rect));
    return stem;
}

CTabulatureNoteChunk* CScoreBuilder::MakeTablatureNote(CTabulatureStemChunk& stem, int string, int fret,
                                                       const TRect& rect)
{
    CTabulatureNoteChunk* note = CTabulatureNoteChunk::Create(*m_transaction, stem, string, fret);
    if (note)
        note->SetImageRect(OnPage(rect));
    return note;
}

CArpeggioChunk* CScoreBuilder::MakeArpeggio(int staff, CVerticalEventChunk& event, const TRect& rect,
                                            CArpeggioChunk* above)
{
    CArpeggioChunk* arpeggio =
        GetStaff(staff) ? CArpeggioChunk::Insert(*m_transaction, event, ArpeggioDirection::Up) : nullptr;
    if (!arpeggio)
        return nullptr;
    arpeggio->SetExtent(
        {FromFine(ToStaffPos(staff, rect.TopLeft())), FromFine(ToStaffPos(staff, {rect.left, rect.bottom}))});
    if (above)
        above->SetPartner(arpeggio);
    return arpeggio;
}

} // namespace notavio
