// The makers of everything that runs from one place on a staff to another.
#include "recognition/builder/score_builder.h"

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/all8_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/long_pedal_chunk.h"
#include "model/symbols/spanners/ossia_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/tie_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr int kLastPosition = kMeasureSpan - 1;
// In line spaces.
constexpr int kLargestTieSlant = 3;
constexpr int kTallestTie = 5;

template <class TSpanner, class... TValues>
TSpanner* Span(CUndoTransaction& transaction, const TMeasurePlace& start, const TMeasurePlace& end, TValues... values)
{
    return start && end
               ? TSpanner::Create(transaction, *start.measure, start.position, *end.measure, end.position, values...)
               : nullptr;
}

// From the left edge of the rectangle to its right, at the height of its middle.
template <class TSpanner, class... TValues>
TSpanner* SpanRect(const CScoreBuilder& builder, int staff, const TRect& rect, TValues... values)
{
    TSpanner* spanner = Span<TSpanner>(builder.GetTransaction(), builder.FindMeasure(staff, rect.left),
                                       builder.FindMeasure(staff, rect.right), values...);
    if (spanner)
        spanner->SetPlacement(builder.ToStaffPos(staff, rect.Center()));
    return spanner;
}

DynamicsChange ChangeOf(bool isCrescendo)
{
    return isCrescendo ? DynamicsChange::Crescendo : DynamicsChange::Decrescendo;
}

CNoteChunk* FindFreeNote(const TMeasurePlace& place, TPoint point, bool arcStarts, bool isBelow)
{
    CNoteChunk* note = place.measure->FindNoteNear(point, arcStarts, isBelow);
    return note && !note->GetLinkedObject(arcStarts ? NoteLink::TieOut : NoteLink::TieIn) ? note : nullptr;
}

// A tie joins a note to the next one; an arc over a beamed group, from its first note to its last, is a slur.
bool SkipsBeamedNotes(const CNoteChunk& first, const CNoteChunk& second)
{
    const CStemChunk* from = first.GetStem();
    const CStemChunk* to = second.GetStem();
    const CBeamChunkData* beam = from ? from->GetBeam() : nullptr;
    return beam && to && to->GetBeam() == beam && beam->GetNextMember(*from) != to;
}

// A sign before the second note that differs from the first's changes the pitch: the arc is a slur.
bool SoundAlike(const CNoteChunk& first, const CNoteChunk& second)
{
    const Accidental sign = second.GetAccidental().sign;
    return first.GetPitch() == second.GetPitch() && (sign == Accidental::None || sign == first.GetAccidental().sign);
}

} // namespace

CLongChunkData* CScoreBuilder::MakeHairpin(int staff, const TRect& rect, bool isCrescendo)
{
    return SpanRect<CHairpinChunkData>(*this, staff, rect, ChangeOf(isCrescendo));
}

CLongChunkData* CScoreBuilder::MakeCrescendo(int staff, const TRect& rect, bool isCrescendo)
{
    return SpanRect<CCrescendoChunkData>(*this, staff, rect, ChangeOf(isCrescendo));
}

// The word alone is too short to change the tempo in.
CLongChunkData* CScoreBuilder::MakeAccelerando(int staff, const TRect& rect, TempoChange change)
{
    const TMeasurePlace start = FindMeasure(staff, rect.left);
    TMeasurePlace end = FindMeasure(staff, rect.right);
    if (end.measure == start.measure)
        end.position = kLastPosition;
    auto* spanner = Span<CAccelerandoChunkData>(*m_transaction, start, end, change);
    if (spanner)
        spanner->SetPlacement(ToStaffPos(staff, rect.Center()));
    return spanner;
}

CLongChunkData* CScoreBuilder::MakeTrill(int staff, const TRect& rect)
{
    return SpanRect<CTrillChunkData>(*this, staff, rect);
}

CLongChunkData* CScoreBuilder::MakeOttava(int staff, const TRect& rect)
{
    const bool isAbove = GetStaff(staff) && ToStaffPos(staff, rect.Center()) > ToFine(OnStaff(kMiddleLine));
    return SpanRect<CAll8ChunkData>(*this, staff, rect, isAbove ? OctaveShift::Up : OctaveShift::Down);
}

CLongChunkData* CScoreBuilder::MakeLongPedal(int staff, const TRect& rect, std::span<const int> stepColumns)
{
    CLongPedalChunkData* line = SpanRect<CLongPedalChunkData>(*this, staff, rect, PedalLineStyle::Notched);
    if (!line)
        return nullptr;
    const int bottom = ToStaffPos(staff, {rect.left, rect.bottom});
    line->SetPlacement(bottom);
    line->SetPrimaryValue(ToStaffPos(staff, rect.TopLeft()) - bottom);
    for (const int column : stepColumns) {
        const TMeasurePlace step = FindMeasure(staff, column);
        line->CreateStep(*m_transaction, *step.measure, step.position);
    }
    return line;
}

CLongChunkData* CScoreBuilder::MakeTuplet(int staff, const TRect& rect, int number)
{
    const std::optional<TTupletLabel> label = CTupletChunkData::LabelOfNumber(number);
    TMeasurePlace start = FindMeasure(staff, rect.left);
    TMeasurePlace end = FindMeasure(staff, rect.right);
    if (!label || !start || (m_page.options.limitToTriplets && number != 3))
        return nullptr;

    // It stays in the measure that holds more of it.
    if (start.measure != end.measure && end.position >= kMeasureSpan - start.position)
        start = {.measure = end.measure, .position = 1};
    else if (start.measure != end.measure)
        end = {.measure = start.measure, .position = kLastPosition};

    const CVerticalEventChunk* first = start.measure->FindNearestVerticalEvent(start.position);
    const CVerticalEventChunk* last = end.measure->FindNearestVerticalEvent(end.position, Side::Left);
    if (!first || !last || last->GetPosition() < first->GetPosition())
        return nullptr;
    start.position = std::max(first->GetPosition() - 1, 0);
    end.position = last->GetPosition() + 1;
    CTupletChunkData* tuplet = Span<CTupletChunkData>(*m_transaction, start, end, *label);
    if (tuplet && rect.top > rect.bottom) {
        tuplet->SetHeight(SpannerEnd::Start, ToFine(OnStaff(kBottomLine)));
        tuplet->SetHeight(SpannerEnd::End, ToFine(OnStaff(kBottomLine)));
    }
    return tuplet;
}

ArcKind CScoreBuilder::MakeArc(int staff, const TLocatedArc& arc, bool slursAllowed)
{
    if (MakeTie(staff, arc))
        return ArcKind::Tie;
    return slursAllowed && MakeSlur(staff, arc) ? ArcKind::Slur : ArcKind::None;
}

bool CScoreBuilder::MakeTie(int staff, const TLocatedArc& arc)
{
    const TMeasurePlace start = FindMeasure(staff, arc.start.x);
    const TMeasurePlace end = FindMeasure(staff, arc.end.x);
    if (!start || std::abs(arc.start.y - arc.end.y) > kLargestTieSlant * GetLineSpacing(staff) ||
        arc.innerBox.Height() > kTallestTie * GetLineSpacing(staff))
        return false;

    CNoteChunk* first = FindFreeNote(start, arc.start, true, arc.isBelow);
    CNoteChunk* second = FindFreeNote(end, arc.end, false, arc.isBelow);
    if (first && second && first->GetStem() == second->GetStem()) {
        const bool leadsToIt = (arc.start.x + arc.end.x) / 2 < first->GetImageRect().GetRect().Center().x;
        (leadsToIt ? first : second) = nullptr;
    }

    // With one note only, it must leave the line or enter it.
    const bool isTie = first && second ? SoundAlike(*first, *second) && !SkipsBeamedNotes(*first, *second)
                       : first         ? IsLastEventOfSystem(*first->GetVerticalEvent())
                                       : second && IsFirstEventOfSystem(*second->GetVerticalEvent());
    return isTie && CTieChunkData::Create(*m_transaction, first, second, arc.isBelow);
}

bool CScoreBuilder::MakeSlur(int staff, const TLocatedArc& arc)
{
    if (!GetStaff(staff))
        return false;
    // The markers must take in the notes, whose places are the left edges of their heads.
    const int left = arc.start.x - GetLineSpacing(staff);
    const int right = arc.end.x + GetLineSpacing(staff) / 4;
    CSlurChunkData* slur = Span<CSlurChunkData>(*m_transaction, FindMeasure(staff, left), FindMeasure(staff, right));
    if (!slur)
        return false;

    const TPoint apex{arc.curveBox.Center().x, arc.isBelow ? arc.innerBox.bottom : arc.innerBox.top};
    const int startHeight = ToStaffPos(staff, arc.start);
    const int endHeight = ToStaffPos(staff, arc.end);
    const int apexHeight = ToStaffPos(staff, apex);
    slur->SetPoint(ArcPoint::Start, {0, startHeight});
    slur->SetPoint(ArcPoint::StartControl, {ToPageUnits(right - apex.x) / 3, apexHeight - startHeight});
    slur->SetPoint(ArcPoint::EndControl, {ToPageUnits(apex.x - left) / 3, apexHeight - endHeight});
    slur->SetPoint(ArcPoint::End, {0, endHeight});
    return true;
}

// The staff that it belongs to follows it on the page, after any further ossias.
void CScoreBuilder::MakeOssia(int staff)
{
    int main = staff;
    while (main < m_page.StaffCount() && m_page.staves[main].isOssia)
        ++main;
    CStaff* below = GetStaff(main);
    CStaff* ossia = below ? below->GetSystemManager()->AddStaff(below->GetIndex(), OssiaKind::Above) : nullptr;
    if (!ossia)
        return;

    m_staves[staff].staff = ossia;
    for (const auto& measure : ossia->GetMeasures())
        measure->SetVisible(false);
    for (const CSystem* bar : GetBars(m_staves[staff].system))
        SetUpMeasure(*ossia->GetMeasure(bar->GetIndex()), staff);
    const TStaffLines& lines = m_page.staves[staff];
    const int inwards = lines.lineSpacing;
    Span<COssiaChunkData>(*m_transaction, FindMeasure(staff, lines.left + inwards),
                          FindMeasure(staff, lines.right - inwards));
}

} // namespace notavio
