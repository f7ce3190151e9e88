#include "model/symbols/spanners/tuplet_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kVersionWithHeights = 514;
constexpr int kVersionWithVoice = 524;
constexpr int kLargestCount = 0xFFFF;

struct TUsualTuplet {
    TTupletRatio ratio;
    Tool tool;
};
constexpr TUsualTuplet kUsualTuplets[] = {
    {{2, 3}, Tool::Duplet},        {{3, 2}, Tool::Triplet},       {{4, 3}, Tool::Quadruplet},
    {{5, 4}, Tool::Quintuplet},    {{6, 4}, Tool::Sextuplet},     {{7, 4}, Tool::Septuplet},
    {{8, 12}, Tool::CustomTuplet}, {{9, 12}, Tool::CustomTuplet}, {{10, 12}, Tool::CustomTuplet},
};

Tool ToolOf(TTupletRatio ratio)
{
    const auto* found = std::ranges::find(kUsualTuplets, ratio, &TUsualTuplet::ratio);
    return found != std::end(kUsualTuplets) ? found->tool : Tool::CustomTuplet;
}

bool IsOnTablature(const CLongChunkData& tuplet)
{
    return tuplet.GetStaff() && tuplet.GetStaff()->HasTablatureClef();
}

class CTupletChunk final : public CPieceOf<CTupletChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        constexpr int kReach = 2 * kFinePerStep;
        const int start = GetDrawnHeight(SpannerEnd::Start);
        const int end = GetDrawnHeight(SpannerEnd::End);
        AddItem(pool, at, std::min(start, end) - kReach, std::max(start, end) + kReach);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const bool onTablature = IsOnTablature(GetSpanner());
        const std::optional<unsigned> shownFlags = onTablature ? TablatureRhythmFlags(context, flags) : flags;
        if (!shownFlags)
            return;
        const CSymbolStyle style(context, *shownFlags, GetVoice());
        context.DrawTupletBracket(GetSpan(item), GetDrawnHeight(SpannerEnd::Start), GetDrawnHeight(SpannerEnd::End),
                                  GetSpanner().GetLabel().text, GetStyle(), onTablature,
                                  GetDocumentProperties().Get(setting::kTripletAngle));
    }

    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override
    {
        if (IsFirstPiece())
            pool.Add(item, item.left, GetDrawnHeight(SpannerEnd::Start), HandleKind::Free, handle_role::kSpannerStart);
        if (IsLastPiece()) {
            pool.Add(item, item.right, GetDrawnHeight(SpannerEnd::End), HandleKind::Free, handle_role::kSpannerEnd)
                .xOffset = GetLastPieceExtension(item.GetRowY());
        }
    }

    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override
    {
        const CUndoGroup group(transaction, kUntitledEdit);
        if (IsLevel() || (handle.role & handle_role::kSpannerStart))
            GetSpanner().SetHeightUndoable(transaction, SpannerEnd::Start, y);
        if (IsLevel() || (handle.role & handle_role::kSpannerEnd))
            GetSpanner().SetHeightUndoable(transaction, SpannerEnd::End, y);
        CLongChunk::Move(handle, x, y, transaction);
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesWithVoice(filter, filter.UsesToolIn(Tool::Duplet, Tool::CustomTuplet) ||
                                            filter.UsesTool(Tool::Septuplet));
    }

    Tool GetToolId() const override { return GetSpanner().GetToolId(); }

private:
    setting::TupletStyle GetStyle() const { return GetDocumentProperties().Get(setting::kTupletStyle); }
    bool IsLevel() const
    {
        return GetStyle() == setting::TupletStyle::Flat || GetStyle() == setting::TupletStyle::None;
    }
    int GetDrawnHeight(SpannerEnd end) const { return GetSpanner().GetHeight(IsLevel() ? SpannerEnd::Start : end); }
};

} // namespace

CTupletChunkData* CTupletChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                           CMeasure& endMeasure, int endX, const TTupletLabel& label, int voice)
{
    auto tuplet = std::make_unique<CTupletChunkData>(transaction.NewObjectId());
    tuplet->SetLabel(label);
    return InsertSpanner(transaction, "Insert tuplet", std::move(tuplet), startMeasure, startX, endMeasure, endX,
                         voice);
}

TTupletLabel CTupletChunkData::MakeLabel(TTupletRatio ratio)
{
    const std::string number = std::to_string(ratio.actual);
    return {ratio, ToolOf(ratio) == Tool::CustomTuplet ? number + ":" + std::to_string(ratio.normal) : number};
}

std::optional<TTupletLabel> CTupletChunkData::LabelOfNumber(int number)
{
    for (const TUsualTuplet& usual : kUsualTuplets) {
        if (usual.ratio.actual == number)
            return TTupletLabel{usual.ratio, std::to_string(number)};
    }
    return std::nullopt;
}

std::optional<TTupletLabel> CTupletChunkData::LabelOfTool(Tool tool)
{
    const auto* found = std::ranges::find(kUsualTuplets, tool, &TUsualTuplet::tool);
    if (tool == Tool::CustomTuplet || found == std::end(kUsualTuplets))
        return std::nullopt;
    return MakeLabel(found->ratio);
}

Tool CTupletChunkData::GetToolId() const
{
    return ToolOf(m_label.ratio);
}

void CTupletChunkData::SetLabel(const TTupletLabel& label)
{
    m_label = {{std::clamp(label.ratio.actual, 1, kLargestCount), std::clamp(label.ratio.normal, 1, kLargestCount)},
               label.text};
    SoundChanged();
}

void CTupletChunkData::SetNumber(int number)
{
    if (const std::optional<TTupletLabel> label = LabelOfNumber(number))
        SetLabel(*label);
}

void CTupletChunkData::ChangeData(CUndoTransaction& transaction, const TTupletLabel& label)
{
    transaction.Do<COpTupletSetData>(*this, label);
}

void CTupletChunkData::SetHeight(SpannerEnd end, int y)
{
    m_heights[static_cast<std::size_t>(end)] = NormalizeHeight(y);
}

void CTupletChunkData::SetHeightUndoable(CUndoTransaction& transaction, SpannerEnd end, int y)
{
    transaction.Do<COpTupletParam>(*this, end, y);
}

CBeamChunkData* CTupletChunkData::GetWholeBeam() const
{
    CBeamChunkData* beam = GetFirstMember() ? GetFirstMember()->GetBeam() : nullptr;
    if (!beam || beam->GetFirstMember() != GetFirstMember() || beam->GetLastMember() != GetLastMember())
        return nullptr;
    const auto fits = [beam](const CDurationChunk* member) {
        return !member->HoldsNotes() || member->GetBeam() == beam;
    };
    return std::ranges::all_of(GetMembers(), fits) ? beam : nullptr;
}

std::string CTupletChunkData::GetRhythmKey() const
{
    return GetRhythmKey(GetMembers());
}

std::string CTupletChunkData::GetRhythmKey(std::span<CDurationChunk* const> group)
{
    std::string key;
    for (const CDurationChunk* member : group) {
        key += static_cast<char>((member->HoldsNotes() ? 'A' : 'a') + member->GetDurationCode() - 1);
        key += static_cast<char>('0' + member->GetDots());
    }
    return key;
}

int CTupletChunkData::GetEndExtension(int lineSpacing) const
{
    const int headWidth = IsOnTablature(*this) ? HeadWidth(lineSpacing) / 2 : HeadWidth(lineSpacing);
    return headWidth + headWidth / 2;
}

bool CTupletChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete tuplet");
}

void CTupletChunkData::Read(CENFReadStream& stream)
{
    CRangeSpanner::Read(stream);
    if (stream.GetVersion() >= kVersionWithVoice)
        ReadVoice(stream);
    m_label.ratio.normal = stream.InRange(stream.ReadU16(), 1, kLargestCount, "ratio of a tuplet");
    m_label.ratio.actual = stream.InRange(stream.ReadU16(), 1, kLargestCount, "ratio of a tuplet");
    m_label.text = stream.ReadString();
    if (stream.GetVersion() >= kVersionWithHeights) {
        SetHeight(SpannerEnd::Start, stream.ReadFinePosition());
        SetHeight(SpannerEnd::End, stream.ReadFinePosition());
    }
}

void CTupletChunkData::WriteBody(CENFWriteStream& stream) const
{
    CRangeSpanner::WriteBody(stream);
    stream.WriteI8(GetVoice());
    stream.WriteU16(m_label.ratio.normal);
    stream.WriteU16(m_label.ratio.actual);
    stream.WriteString(m_label.text);
    for (const int height : m_heights)
        stream.WriteI32(height);
}

std::unique_ptr<CLongChunk> CTupletChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CTupletChunk>(id, *this);
}

} // namespace notavio
