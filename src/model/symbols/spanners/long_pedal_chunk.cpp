#include "model/symbols/spanners/long_pedal_chunk.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kBelowStaff = FineOfStep(-16);
constexpr int kHighestHook = 256 * kFinePerStep;

bool StandsBefore(const CLongPedalStepChunk* a, const CLongPedalStepChunk* b)
{
    return std::pair(a->GetOrderKey(), a->GetId()) < std::pair(b->GetOrderKey(), b->GetId());
}

PedalLineStyle KnownStyle(int number)
{
    return number == static_cast<int>(PedalLineStyle::Bracket) ? PedalLineStyle::Bracket : PedalLineStyle::Notched;
}

class CLongPedalChunk final : public CPieceOf<CLongPedalChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY(), GetHookY());
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags);
        if (!IsNotched()) {
            context.DrawPedalBracket(GetSpan(item), GetDefaultY(), GetHookY());
            return;
        }
        // A notch near a barline reaches into the next piece.
        std::vector<int> changes;
        const std::vector<CLongPedalStepChunk*> steps = GetSpanner().GetSteps();
        for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
            const CMeasure& measure = *steps[i]->GetMeasure();
            if (measure.GetRow() == GetMeasure()->GetRow())
                changes.push_back(measure.GetOriginX() + steps[i]->GetDisplayX() - item.left);
        }
        context.DrawPedalLine(GetSpan(item), GetDefaultY(), GetHookY(), changes);
    }

    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override
    {
        for (CLongPedalStepChunk* step : GetSpanner().GetSteps()) {
            if (step->GetMeasure() != GetMeasure())
                continue;
            if (const CGraphicItem* own = step->FindGraphicItemOnRow(item.GetRow()))
                step->CreateHandles(pool, *own);
        }
    }

    // A click with the line's own tool adds a change of pedal.
    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return filter.forced || filter.Deletes(filter.UsesTool(Tool::PedalLine, Tool::PedalLineWithText)) ||
               (filter.IsIn(EditMode::Insert) && filter.UsesTool(Tool::PedalLine) && IsNotched()) ||
               filter.IsIn(EditMode::Select) || filter.TogglesVisibility();
    }

    Tool GetToolId() const override { return IsNotched() ? Tool::PedalLine : Tool::PedalLineWithText; }

private:
    bool IsNotched() const { return GetSpanner().GetStyle() == PedalLineStyle::Notched; }
    int GetHookY() const { return GetDefaultY() + GetSpanner().GetHookHeight(); }
};

} // namespace

CLongPedalChunkData::CLongPedalChunkData(ObjectId id, PedalLineStyle style)
    : CPlacedChunkData(id, tag::kPedalLine, kBelowStaff), m_style(KnownStyle(static_cast<int>(style)))
{
}

CLongPedalChunkData* CLongPedalChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                                 CMeasure& endMeasure, int endX, PedalLineStyle style)
{
    const CUndoGroup group(transaction, "Insert pedal");
    CLongPedalChunkData* line = transaction.Insert<COpLongChunkCreate>(
        *startMeasure.GetStaff(), std::make_unique<CLongPedalChunkData>(transaction.NewObjectId(), style));
    if (line) {
        line->CreateStep(transaction, startMeasure, startX);
        line->CreateStep(transaction, endMeasure, endX);
    }
    return line;
}

CLongPedalStepChunk* CLongPedalChunkData::CreateStep(CUndoTransaction& transaction, CMeasure& measure, int x)
{
    auto step = std::make_unique<CLongPedalStepChunk>(transaction.NewObjectId());
    step->SetPosition(x);
    return static_cast<CLongPedalStepChunk*>(InsertMarker(transaction, measure, std::move(step)));
}

std::vector<CLongPedalStepChunk*> CLongPedalChunkData::GetSteps() const
{
    std::vector<CLongPedalStepChunk*> steps = m_steps;
    std::ranges::sort(steps, StandsBefore);
    return steps;
}

CLongPedalStepChunk* CLongPedalChunkData::GetFirstStep() const
{
    return m_steps.empty() ? nullptr : std::ranges::min(m_steps, StandsBefore);
}

CLongPedalStepChunk* CLongPedalChunkData::GetLastStep() const
{
    return m_steps.empty() ? nullptr : std::ranges::max(m_steps, StandsBefore);
}

void CLongPedalChunkData::SetPrimaryValue(int value)
{
    m_hookHeight = std::clamp(value, -kHighestHook, kHighestHook);
}

std::vector<CLongChunkEnd*> CLongPedalChunkData::GetMarkers() const
{
    const std::vector<CLongPedalStepChunk*> steps = GetSteps();
    return {steps.begin(), steps.end()};
}

void CLongPedalChunkData::AttachMarker(CLongChunkEnd& marker)
{
    auto* step = dynamic_cast<CLongPedalStepChunk*>(&marker);
    if (step && std::ranges::find(m_steps, step) == m_steps.end())
        m_steps.push_back(step);
}

void CLongPedalChunkData::DetachMarker(CLongChunkEnd& marker)
{
    std::erase(m_steps, &marker);
}

CMeasure* CLongPedalChunkData::GetFirstMeasure() const
{
    return m_steps.empty() ? nullptr : GetFirstStep()->GetMeasure();
}

CMeasure* CLongPedalChunkData::GetLastMeasure() const
{
    return m_steps.empty() ? nullptr : GetLastStep()->GetMeasure();
}

int CLongPedalChunkData::GetStartX() const
{
    return m_steps.empty() ? 0 : GetFirstStep()->GetDisplayX();
}

int CLongPedalChunkData::GetEndX() const
{
    return m_steps.empty() ? 0 : GetLastStep()->GetDisplayX();
}

bool CLongPedalChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete pedal");
}

void CLongPedalChunkData::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    const std::size_t first = measures.size();
    CPlacedChunkData::ListAffectedMeasures(measures);
    for (std::size_t i = first, last = measures.size(); i < last; ++i)
        std::ranges::copy(GetMeasuresSharingPedal(*measures[i]), std::back_inserter(measures));
}

void CLongPedalChunkData::Read(CENFReadStream& stream)
{
    CPlacedChunkData::Read(stream);
    m_style = KnownStyle(stream.ReadU16());
    SetPlacement(stream.ReadFinePosition());
    SetPrimaryValue(stream.ReadI32());
    stream.ReadLinks(m_steps);
}

void CLongPedalChunkData::WriteBody(CENFWriteStream& stream) const
{
    CPlacedChunkData::WriteBody(stream);
    stream.WriteEnum(m_style, 2);
    stream.WriteI32(GetPlacement());
    stream.WriteI32(m_hookHeight);
    stream.WriteLinks(GetSteps());
}

// The steps enter themselves when they are linked, so their list only has to agree with them.
void CLongPedalChunkData::AfterLoad(CENFReadStream& stream)
{
    const auto isOwn = [this](const CLongPedalStepChunk* step) { return step->GetData() == this; };
    stream.Require(!GetStartMarker() && !GetEndMarker() && std::ranges::all_of(m_steps, isOwn),
                   "steps of a pedal line");
    m_steps.clear();
}

std::unique_ptr<CLongChunk> CLongPedalChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CLongPedalChunk>(id, *this);
}

} // namespace notavio
