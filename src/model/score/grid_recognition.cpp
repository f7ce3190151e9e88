// Makes one part of the grids that recognition has built page by page, and tidies what only shows in the whole.

#include "model/operations/container_operations.h"
#include "model/operations/sign_operations.h"
#include "model/score/score.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <bit>

namespace notavio {
namespace {

constexpr int kNotationLines = 5;
constexpr int kGuitarStrings = 6;

// One row of the joined grid; a staff that only one of the two grids has lacks its partner.
struct TStaffPair {
    CStaff* own = nullptr;
    CStaff* other = nullptr;
};

bool AreOfOneKind(const CStaff& a, const CStaff& b)
{
    return a.GetOssiaKind() == b.GetOssiaKind() && a.HasPercussionClef() == b.HasPercussionClef() &&
           a.HasTablatureClef() == b.HasTablatureClef();
}

std::vector<TStaffPair> PairStaves(std::vector<CStaff*> own, std::vector<CStaff*> other, bool fromTheEnd)
{
    if (fromTheEnd) {
        std::ranges::reverse(own);
        std::ranges::reverse(other);
    }
    std::vector<TStaffPair> pairs;
    for (std::size_t i = 0, j = 0; i < own.size() || j < other.size();) {
        CStaff* a = i < own.size() ? own[i] : nullptr;
        CStaff* b = j < other.size() ? other[j] : nullptr;
        if (a && b && AreOfOneKind(*a, *b)) {
            pairs.push_back({own[i++], other[j++]});
            continue;
        }
        // An ossia on one page must not part the main staves from their continuations.
        if (a && (!b || a->IsOssia() || !b->IsOssia()))
            pairs.push_back({own[i++], nullptr});
        if (b && (!a || b->IsOssia() || !a->IsOssia()))
            pairs.push_back({nullptr, other[j++]});
    }
    if (fromTheEnd)
        std::ranges::reverse(pairs);
    return pairs;
}

// Stands in, hidden, for a staff on the pages that do not have it.
CStaff& AddAbsentStaff(CSystemManager& grid, int index, const CStaff& partner)
{
    CStaff& staff = *grid.AddStaff(index, partner.GetOssiaKind());
    staff.SetTemplate(partner.GetTemplate());
    staff.SetOwnNames(partner.GetOwnNames());
    staff.SetBracketing(partner.GetBracketing());
    for (const auto& measure : staff.GetMeasures()) {
        measure->SetVisible(false);
        measure->SetLineCount(partner.GetMeasure(0)->GetVisibleLineCount());
    }
    return staff;
}

bool HasInAnyMeasure(const CSystem& bar, KindTag kind)
{
    return std::ranges::any_of(bar.GetMeasures(), [kind](const CMeasure* measure) { return measure->FindChunk(kind); });
}

bool HasOwnKey(const CSystem& bar)
{
    return std::ranges::any_of(bar.GetMeasures(), &CMeasure::GetOwnKeySignature);
}

bool RepeatsLastMeasure(const CSystem* bar)
{
    return bar && std::ranges::any_of(bar->GetMeasures(), &CMeasure::RepeatsLast);
}

// The clef and signatures before a left repeat were taken for a bar of their own.
void JoinHeaderWithNextBar(CUndoTransaction& transaction, CSystem& header)
{
    header.GetNext()->MoveStartAttributesTo(transaction, header);
    header.GetStartBarline()->MergeFrom(transaction, *header.GetEndBarline());
    header.GetEndBarline()->RemoveByJoiningBars(transaction);
}

// The signatures announced after the last barline of a line were taken for a bar of their own.
void JoinCourtesyWithPreviousBar(CUndoTransaction& transaction, CSystem& courtesy)
{
    CSystem& next = *courtesy.GetNext();
    const bool announcesTime = courtesy.GetOwnTimeSignature() != nullptr;
    const bool announcesKey = HasOwnKey(courtesy) || !announcesTime;

    CBarlineChunk& realBarline = *courtesy.GetStartBarline();
    CBarlineChunk& lineEnd = *courtesy.GetEndBarline();
    const bool opensRepeat = IsLeftRepeat(lineEnd.GetType());
    lineEnd.ChangeType(transaction, opensRepeat ? WithLeftRepeat(realBarline.GetType()) : realBarline.GetType());
    lineEnd.MergeFrom(transaction, realBarline);
    courtesy.MoveStartAttributesTo(transaction, next);
    realBarline.RemoveByJoiningBars(transaction);

    if (CTimeSignatureChunk* time = announcesTime ? next.GetOwnTimeSignature() : nullptr)
        time->ChangeValue(transaction, {time->GetValue().numerator, time->GetValue().denominator, true});
    for (const CMeasure* measure : next.GetMeasures()) {
        if (CKeySignatureChunk* key = announcesKey ? measure->GetOwnKeySignature() : nullptr)
            key->ChangeKey(transaction, {key->GetCount(), key->GetSign(), true});
    }
}

int CountVisibleMeasuresWithLines(const CStaff& staff, int lineCount)
{
    return static_cast<int>(std::ranges::count_if(staff.GetMeasures(), [lineCount](const auto& measure) {
        return measure->IsVisible() && measure->GetLineCount() == lineCount;
    }));
}

bool LooksLikeRhythmStaff(const CStaff& staff)
{
    const auto& measures = staff.GetMeasures();
    const bool hasFewLines = staff.HasVisibleMeasure() && std::ranges::none_of(measures, [](const auto& measure) {
                                 return measure->IsVisible() && measure->GetLineCount() >= kNotationLines;
                             });
    const bool getsDrumClef = !measures.front()->GetEndClef() && std::ranges::any_of(measures, [](const auto& measure) {
        return measure->GetEndClef() && measure->GetEndClef()->GetKind() == ClefKind::Percussion;
    });
    return hasFewLines || getsDrumClef;
}

// Drum and tablature staves have one clef, at their very start, and no keys.
void GiveUnpitchedClef(CUndoTransaction& transaction, const CStaff& staff, ClefKind kind)
{
    for (const auto& measure : staff.GetMeasures()) {
        for (CClefChunk* clef : measure->ListChunks<CClefChunk>(tag::kClef))
            clef->Delete(transaction);
        if (CKeySignatureChunk* key = measure->GetOwnKeySignature())
            key->Delete(transaction);
    }
    CClefChunk::Create(transaction, *staff.GetMeasure(0), 0, kind);
}

void MakeGuitarTablature(CUndoTransaction& transaction, const CStaff& staff)
{
    for (const auto& measure : staff.GetMeasures()) {
        measure->ChangeLineCount(transaction, kGuitarStrings);
        for (CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            if (!event->HasTablatureStem())
                event->ConvertTablature(transaction, true);
        }
    }
    GiveUnpitchedClef(transaction, staff, ClefKind::Tablature);
}

void SettleStaffKind(CUndoTransaction& transaction, const CStaff& staff)
{
    if (CountVisibleMeasuresWithLines(staff, kGuitarStrings) > CountVisibleMeasuresWithLines(staff, kNotationLines))
        MakeGuitarTablature(transaction, staff);
    else if (!staff.HasTablatureClef() && LooksLikeRhythmStaff(staff))
        GiveUnpitchedClef(transaction, staff, ClefKind::Percussion);
}

} // namespace

void CSystemManager::AppendPart(CSystemManager& other, bool fromTheEnd)
{
    CUndoTransaction unrecorded(*m_part.GetScore());
    const CUndoGroup group(unrecorded, kUntitledEdit);
    const std::vector<TStaffPair> pairs = PairStaves(PointersTo(m_staves), PointersTo(other.m_staves), fromTheEnd);
    for (int index = 0; index < std::ssize(pairs); ++index) {
        const auto [own, theirs] = pairs[index];
        if (!theirs) {
            AddAbsentStaff(other, index, *own);
        } else if (!own) {
            const CStaff& added = AddAbsentStaff(*this, index, *theirs);
            // It is the very first clef that makes a staff one for drums or tablature.
            if (const CClefChunk* clef = theirs->GetMeasure(0)->FindStartClef())
                CClefChunk::Create(unrecorded, *added.GetMeasure(0), 0, clef->GetKind());
        }
    }
    GetLastSystem()->GetEndBarline()->MergeFrom(unrecorded, *other.GetFirstSystem()->GetStartBarline());
    TakeBarsOf(other);
}

void CSystemManager::NormalizeSignatureBars(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CSystem* bar : PointersTo(m_bars)) {
        if (bar->IsRemoved() || !bar->GetNext() || HasInAnyMeasure(*bar, tag::kVerticalEvent) ||
            bar->GetMultiRestCount() > 1 || RepeatsLastMeasure(bar) || RepeatsLastMeasure(bar->GetPrev()))
            continue;
        if (HasInAnyMeasure(*bar, tag::kClef) && bar->GetEndBarline()->GetType() == BarlineType::LeftRepeat)
            JoinHeaderWithNextBar(transaction, *bar);
        else if (!bar->IsFirst() && (HasOwnKey(*bar) || bar->GetOwnTimeSignature() || HasOwnKey(*bar->GetNext())))
            JoinCourtesyWithPreviousBar(transaction, *bar);
    }
}

void CSystemManager::NumberUnreadEndings(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    std::uint32_t lastEndings = 0;
    for (const auto& bar : m_bars) {
        CBarlineChunk& barline = *bar->GetStartBarline();
        if (barline.GetEndingMask() == CBarlineChunk::kUnreadEndings) {
            const int endingsBefore = barline.EndsEnding() ? static_cast<int>(std::bit_width(lastEndings)) : 0;
            transaction.Do<COpBarlineAltRepeatNum>(barline, std::rotl(1u, endingsBefore));
        }
        if (barline.GetEndingMask() != 0)
            lastEndings = barline.GetEndingMask();
    }
}

void CSystemManager::MatchTablatureStaves(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves) {
        const CStaff* above = staff->GetAbove();
        if (!staff->HasTablatureClef() || !above || above->HasTablatureClef() || above->HasPercussionClef())
            continue;
        for (const auto& measure : staff->GetMeasures())
            measure->MatchTablatureRhythm(transaction, *measure->GetAbove());
    }
}

bool CSystemManager::FinishRecognition(CUndoTransaction& transaction, const std::function<bool(CStaff&)>& finishStaff)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves)
        SettleStaffKind(transaction, *staff);
    m_part.UpdateSpanners();
    // The ties that leave or enter a line are joined by finishStaff.
    DropEmptyContent(transaction, true);
    NormalizeSignatureBars(transaction);
    NumberUnreadEndings(transaction);
    RemoveRepeatedKeySignatures(transaction);
    RemoveUselessClefs(transaction);
    m_part.UpdateSpanners();

    for (const auto& staff : m_staves) {
        if (!finishStaff(*staff))
            return false;
    }
    m_part.UpdateSpanners();
    MatchTablatureStaves(transaction);
    return true;
}

} // namespace notavio
