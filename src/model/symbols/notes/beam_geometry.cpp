// Where a beam lies, how long that makes its stems, and how each piece draws its share.
#include "model/symbols/notes/beam_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/measure.h"

namespace notavio {

namespace {

constexpr int kStartHandle = 0;
constexpr int kEndHandle = 1;
constexpr int kTablatureBeamSteps = 5;

// From a note to the outer edge of the beam. It leaves room for two lines; each further one needs more.
constexpr int kLeastStemHeight = 5 * kFinePerStep;
constexpr int kLinesInLeastHeight = 2;
constexpr int kLineDistance = 375;

int StaffBitsOf(int fine)
{
    return fine & kFineSelectorMask;
}

bool IsTablature(const CBeamChunkData& beam)
{
    return beam.GetFirstMember() && beam.GetFirstMember()->GetTag() == tag::kTablatureStem;
}

TBeamEnds GetDrawnEnds(const CBeamChunkData& beam, const CMeasure& measure)
{
    if (!IsTablature(beam))
        return beam.GetEnds();
    const int line =
        beam.IsDown() ? measure.GetBottomLine() - kTablatureBeamSteps : measure.GetTopLine() + kTablatureBeamSteps;
    return {ToFine(OnStaff(line)), ToFine(OnStaff(line))};
}

} // namespace

int CBeamChunkData::GetStartX() const
{
    return m_members.empty() ? 0 : m_members.front()->GetHeadX();
}

int CBeamChunkData::GetEndX() const
{
    return m_members.empty() ? 0 : m_members.back()->GetHeadX();
}

void CBeamChunkData::LayoutPieces()
{
    SetMemberEnds();
    CLongChunkData::LayoutPieces();
}

// A stem that turns round changes to the other side of its heads, so the first round only settles the directions.
void CBeamChunkData::SetMemberEnds()
{
    if (!GetFirstMeasure())
        return;
    ReachStems();
    ReachStems();
}

void CBeamChunkData::ReachStems()
{
    std::vector<std::int64_t> distances;
    const CMeasure* measure = GetFirstMeasure();
    std::int64_t measureStart = -GetStartX();
    for (const CDurationChunk* member : m_members) {
        const int barIndex = member->GetMeasure() ? member->GetMeasure()->GetBarIndex() : 0;
        for (; measure->GetBarIndex() < barIndex && measure->GetNext(); measure = measure->GetNext())
            measureStart += measure->GetDisplayWidth();
        distances.push_back(measureStart + member->GetHeadX());
    }
    m_totalLength = static_cast<int>(std::clamp<std::int64_t>(distances.back(), 1, INT_MAX));

    for (size_t i = 0; i < m_members.size(); ++i) {
        const int distance = static_cast<int>(std::clamp<std::int64_t>(distances[i], 0, m_totalLength));
        if (m_members[i]->GetTag() == tag::kStem)
            static_cast<CStemChunk*>(m_members[i])
                ->SetBeamEnd(m_ends.start + Scale(m_ends.end - m_ends.start, distance, m_totalLength));
    }
}

void CBeamChunkData::AutoPlace(CUndoTransaction& transaction)
{
    auto* first = dynamic_cast<CStemChunk*>(GetFirstMember());
    auto* last = dynamic_cast<CStemChunk*>(GetLastMember());
    if (!first || !last)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const bool down = first->GetRawStemHeight() < 0;
    if ((last->GetRawStemHeight() < 0) != down)
        last->FlipStem(transaction, true);

    // The beam goes to another staff only when all its notes are there.
    const auto outerStaff = [down](const CDurationChunk* member) {
        return StaffOf(down ? member->GetLowestPosition() : member->GetHighestPosition());
    };
    const bool onOneStaff =
        std::ranges::all_of(m_members, [&](const auto* member) { return outerStaff(member) == outerStaff(first); });
    const StaffSelector staff = onOneStaff ? outerStaff(first) : StaffSelector::Own;
    const int staffBits = ToFine(static_cast<int>(staff));
    const auto tipOf = [&](const CStemChunk& stem) {
        if (outerStaff(&stem) == staff)
            return WithoutStaffFine(stem.GetStemEnd()) | staffBits;
        // A chord on another staff has no say in the height of the beam.
        const auto onStaff = std::ranges::find(m_members, staff, outerStaff);
        const int nearest = onStaff == m_members.end() ? OnStaff(kMiddleLine)
                            : down                     ? (*onStaff)->GetLowestPosition()
                                                       : (*onStaff)->GetHighestPosition();
        return ToFine(nearest) + (down ? -1 : 1) * CStemChunk::kDefaultHeight;
    };

    TBeamEnds ends{tipOf(*first), tipOf(*last)};
    KeepClearOfNotes(ends, down);
    ChangeEnds(transaction, ends);
    SetMemberEnds();
}

void CBeamChunkData::KeepClearOfNotes(TBeamEnds& ends, bool down) const
{
    for (const CDurationChunk* member : m_members) {
        const int furtherLines = IsGrace() ? 0 : std::max(FlagCount(member->GetValue()) - kLinesInLeastHeight, 0);
        const int height = kLeastStemHeight + furtherLines * kLineDistance;
        const int limit =
            down ? ToFine(member->GetLowestPosition()) - height : ToFine(member->GetHighestPosition()) + height;
        for (int* end : {&ends.start, &ends.end})
            if (StaffBitsOf(*end) == StaffBitsOf(limit))
                *end = down ? std::min(*end, limit) : std::max(*end, limit);
    }
}

void CBeamChunkData::Flip(CUndoTransaction& transaction)
{
    if (m_members.empty() || IsTablature(*this))
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    // The stems' own heights turn too, or placing the beam again would undo the flip.
    const bool down = !IsDown();
    for (CDurationChunk* member : m_members)
        if (auto* stem = dynamic_cast<CStemChunk*>(member); stem && (stem->GetRawStemHeight() < 0) != down)
            stem->FlipStem(transaction, true);

    const auto isOnBeamsStaff = [this](const CDurationChunk* member) {
        return StaffBitsOf(ToFine(member->GetHighestPosition())) == StaffBitsOf(m_ends.start) &&
               StaffBitsOf(ToFine(member->GetLowestPosition())) == StaffBitsOf(m_ends.start);
    };
    if (!std::ranges::all_of(m_members, isOnBeamsStaff)) {
        AutoPlace(transaction);
        return;
    }
    const auto mirrored = [](const CDurationChunk& member, int y) {
        return ToFine(member.GetHighestPosition() + member.GetLowestPosition()) - y;
    };
    TBeamEnds ends{mirrored(*m_members.front(), m_ends.start), mirrored(*m_members.back(), m_ends.end)};
    if (m_members.size() > 2)
        KeepClearOfNotes(ends, down);
    ChangeEnds(transaction, ends);
}

std::vector<CBeamLineRecord> CBeamChunk::ComputeLines() const
{
    const int barIndex = GetMeasure()->GetBarIndex();
    std::vector<CBeamLineRecord> records{{GetExtent().startX, 0, 0}};
    CBeamLineRecord after{GetExtent().endX, 0, 0};
    for (const CDurationChunk* member : GetBeam()->GetMembers()) {
        const int memberBar = member->GetMeasure()->GetBarIndex();
        if (memberBar < barIndex) {
            records.front().rightLines = FlagCount(member->GetValue());
        } else if (memberBar == barIndex) {
            const TBeamLines lines = member->GetBeamLines(true);
            records.push_back({member->GetHeadX(), lines.left, lines.right});
        } else {
            after.leftLines = FlagCount(member->GetValue());
            break;
        }
    }
    records.push_back(after);
    return records;
}

void CBeamChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const TBeamEnds ends = GetDrawnEnds(*GetBeam(), *GetMeasure());
    pool.Add(*this, at.x + GetExtent().startX, std::min(ends.start, ends.end) - kFinePerStep, at.x + GetExtent().endX,
             std::max(ends.start, ends.end) + kFinePerStep, at.x);
}

void CBeamChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const
{
    const CBeamChunkData& beam = *GetBeam();
    const std::optional<unsigned> shownFlags = IsTablature(beam) ? TablatureRhythmFlags(context, flags) : flags;
    if (!shownFlags || !beam.HasEnoughMembers())
        return;

    const CSymbolStyle style(context, *shownFlags, beam.GetVoice());
    const TBeamEnds ends = GetDrawnEnds(beam, *GetMeasure());
    const bool small = beam.IsGrace() || IsTablature(beam);
    const int measureX = item.value;
    const auto drawLines = [&](int count, int from, int to) {
        if (count > 0)
            context.DrawBeam(count, beam.GetTotalLength(), ends.end - ends.start, item.left - GetExtent().lengthBefore,
                             measureX + from, measureX + to, ends.start, beam.IsDown(), small);
    };

    std::vector<CBeamLineRecord> records = ComputeLines();
    // At the start of a line the beam goes on behind the clef and key.
    if (item.left == 0)
        records.front().x = GetMeasure()->GetStartInset();
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const CBeamLineRecord& left = records[i];
        const CBeamLineRecord& right = records[i + 1];
        const int through = std::min(left.rightLines, right.leftLines);
        const int hookLength = std::min(HeadWidth(item.GetRowY(), small), (right.x - left.x) * 2 / 3);
        drawLines(through, left.x, right.x);
        if (i > 0 && left.rightLines > through)
            drawLines(left.rightLines, left.x, left.x + hookLength);
        if (i + 2 < records.size() && right.leftLines > through)
            drawLines(right.leftLines, right.x - hookLength, right.x);
    }
}

void CBeamChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (IsTablature(*GetBeam()))
        return;
    if (IsFirstPiece())
        pool.Add(item, item.left, GetBeam()->GetStartY(), HandleKind::Vertical, kStartHandle).movesFinely = true;
    if (IsLastPiece())
        pool.Add(item, item.right, GetBeam()->GetEndY(), HandleKind::Vertical, kEndHandle).movesFinely = true;
}

void CBeamChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    if (handle.role == kStartHandle)
        GetBeam()->ChangeStartY(transaction, y);
    else if (handle.role == kEndHandle)
        GetBeam()->ChangeEndY(transaction, y);
}

} // namespace notavio
