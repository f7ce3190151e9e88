#include "model/symbols/spanners/dynamics_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kVersionWithVoice = 524;
constexpr int kVersionWithText = 577;
constexpr int kLoudestVelocity = 127;

constexpr int kHairpinPlacement = FineOfStep(19);
constexpr int kNarrowestDraggedOpening = kFinePerStep / 2;
constexpr int kWidestOpening = 256 * kFinePerStep;
// Added to the role of the end that a lip belongs to.
constexpr int kOpeningRole = 8;
constexpr int kUpperLipRole = kOpeningRole | 16;
constexpr int kLowerLipRole = kOpeningRole | 32;

std::string_view InsertTitle(DynamicsChange change)
{
    return change == DynamicsChange::Decrescendo ? "Insert decrescendo" : "Insert crescendo";
}

class CCrescendoChunk final : public CPieceOf<CCrescendoChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY() - kFinePerStep, GetDefaultY() + 2 * kFinePerStep);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags, GetVoice());
        const bool showLine = (flags & kDrawContinuationLine) != 0;
        if (GetSpanner().HasCustomText())
            context.DrawCrescendoCustomText(GetSpan(item), GetDefaultY(), GetSpanner().GetCustomText(), flags,
                                            showLine);
        else
            context.DrawCrescendoText(GetSpan(item), GetDefaultY(), GetSpanner().IsCrescendo(), flags, showLine);
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesWithVoice(filter, filter.UsesTool(Tool::CrescendoText, Tool::DecrescendoText));
    }

    Tool GetToolId() const override { return GetSpanner().IsCrescendo() ? Tool::CrescendoText : Tool::DecrescendoText; }
};

class CHarpinChunk final : public CPieceOf<CHairpinChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetLowerLip(), GetUpperLip());
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags, GetVoice());
        context.DrawHairpin(GetSpan(item), GetSpanner().IsCrescendo(), GetUpperLip(), GetLowerLip());
    }

    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override
    {
        const auto addAtEnd = [&](int x, int xOffset, int endRole, bool isOpen) {
            const auto add = [&](int y, int role) {
                CEditHandle& handle = pool.Add(item, x, y, HandleKind::Free, endRole | role);
                handle.xOffset = xOffset;
                handle.movesFinely = true;
            };
            if (isOpen) {
                add(GetUpperLip(), kUpperLipRole);
                add(GetLowerLip(), kLowerLipRole);
            } else {
                add(GetDefaultY(), handle_role::kSpannerPlacement);
            }
        };
        const bool opens = GetSpanner().IsCrescendo();
        if (IsFirstPiece())
            addAtEnd(item.left, 0, handle_role::kSpannerStart, !opens);
        if (IsLastPiece())
            addAtEnd(item.right, GetLastPieceExtension(item.GetRowY()), handle_role::kSpannerEnd, opens);
    }

    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override
    {
        const CUndoGroup group(transaction, kUntitledEdit);
        if (handle.role & kOpeningRole) {
            const int opening = std::abs(WithoutStaffFine(y) - WithoutStaffFine(GetDefaultY()));
            GetSpanner().ChangePrimaryValue(transaction, std::max(opening, kNarrowestDraggedOpening));
        }
        CLongChunk::Move(handle, x, y, transaction);
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesWithVoice(filter, filter.UsesTool(Tool::CrescendoHairpin, Tool::DecrescendoHairpin));
    }

    Tool GetToolId() const override
    {
        return GetSpanner().IsCrescendo() ? Tool::CrescendoHairpin : Tool::DecrescendoHairpin;
    }

private:
    int GetUpperLip() const { return GetDefaultY() + GetSpanner().GetOpening(); }
    int GetLowerLip() const { return GetDefaultY() - GetSpanner().GetOpening(); }
};

} // namespace

CDynamicsChunkData::CDynamicsChunkData(ObjectId id, KindTag kind, DynamicsChange change, int placement)
    : CRangeSpanner(id, kind, placement),
      m_change(change == DynamicsChange::Decrescendo ? change : DynamicsChange::Crescendo)
{
    const int soft = AppSettings().Get(setting::kHairpinSoftVelocity);
    const int loud = AppSettings().Get(setting::kHairpinLoudVelocity);
    SetVelocities(IsCrescendo() ? TBeginEnd{soft, loud} : TBeginEnd{loud, soft});
}

void CDynamicsChunkData::SetVelocities(TBeginEnd velocities)
{
    m_velocities = {std::clamp(velocities.begin, 0, kLoudestVelocity), std::clamp(velocities.end, 0, kLoudestVelocity)};
}

void CDynamicsChunkData::ChangeVelocities(CUndoTransaction& transaction, int begin, int end)
{
    const CUndoGroup group(transaction, "Dynamics properties");
    transaction.Do<COpDynamicsBeginEndVelocity>(*this, TBeginEnd{begin, end});
}

bool CDynamicsChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, IsCrescendo() ? "Delete crescendo" : "Delete decrescendo");
}

void CDynamicsChunkData::Read(CENFReadStream& stream)
{
    CRangeSpanner::Read(stream);
    if (stream.GetVersion() >= kVersionWithVoice)
        ReadVoice(stream);
    const bool grows = stream.ReadI32() == static_cast<int>(DynamicsChange::Crescendo);
    m_change = grows ? DynamicsChange::Crescendo : DynamicsChange::Decrescendo;
    SetPlacement(stream.ReadFinePosition());
    const int begin = stream.ReadU8();
    SetVelocities({begin, stream.ReadU8()});
}

void CDynamicsChunkData::WriteBody(CENFWriteStream& stream) const
{
    CRangeSpanner::WriteBody(stream);
    stream.WriteI8(GetVoice());
    stream.WriteEnum(m_change, 4);
    stream.WriteI32(GetPlacement());
    stream.WriteU8(m_velocities.begin);
    stream.WriteU8(m_velocities.end);
}

CCrescendoChunkData::CCrescendoChunkData(ObjectId id, DynamicsChange change)
    : CDynamicsChunkData(id, tag::kCrescendo, change, kAboveStaff)
{
}

CCrescendoChunkData* CCrescendoChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                                 CMeasure& endMeasure, int endX, DynamicsChange change, int voice)
{
    return InsertSpanner(transaction, InsertTitle(change),
                         std::make_unique<CCrescendoChunkData>(transaction.NewObjectId(), change), startMeasure, startX,
                         endMeasure, endX, voice);
}

void CCrescendoChunkData::Read(CENFReadStream& stream)
{
    CDynamicsChunkData::Read(stream);
    if (stream.GetVersion() >= kVersionWithText)
        m_customText = stream.ReadString();
}

void CCrescendoChunkData::WriteBody(CENFWriteStream& stream) const
{
    CDynamicsChunkData::WriteBody(stream);
    stream.WriteString(m_customText);
}

std::unique_ptr<CLongChunk> CCrescendoChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CCrescendoChunk>(id, *this);
}

CHairpinChunkData::CHairpinChunkData(ObjectId id, DynamicsChange change)
    : CDynamicsChunkData(id, tag::kHairpin, change, kHairpinPlacement)
{
}

CHairpinChunkData* CHairpinChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                             CMeasure& endMeasure, int endX, DynamicsChange change, int voice)
{
    return InsertSpanner(transaction, InsertTitle(change),
                         std::make_unique<CHairpinChunkData>(transaction.NewObjectId(), change), startMeasure, startX,
                         endMeasure, endX, voice);
}

void CHairpinChunkData::SetOpening(int opening)
{
    m_opening = std::clamp(opening, 0, kWidestOpening);
}

void CHairpinChunkData::Read(CENFReadStream& stream)
{
    CDynamicsChunkData::Read(stream);
    SetOpening(stream.ReadI32());
}

void CHairpinChunkData::WriteBody(CENFWriteStream& stream) const
{
    CDynamicsChunkData::WriteBody(stream);
    stream.WriteI32(m_opening);
}

std::unique_ptr<CLongChunk> CHairpinChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CHarpinChunk>(id, *this);
}

} // namespace notavio
