#include "model/symbols/barline_chunk.h"

#include "model/operations/sign_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/system.h"

namespace notavio {
namespace {

constexpr int kFirstVersionWithRepeatCount = 518;

BarlineType OrSingle(BarlineType type)
{
    return type >= BarlineType::Single && type <= BarlineType::LeftRepeatAfterEnding ? type : BarlineType::Single;
}

} // namespace

BarlineType WithLeftRepeat(BarlineType type)
{
    switch (type) {
    case BarlineType::Single: return BarlineType::LeftRepeat;
    case BarlineType::Double: return BarlineType::LeftRepeatAfterDouble;
    case BarlineType::Ending: return BarlineType::LeftRepeatAfterEnding;
    case BarlineType::RightRepeat: return BarlineType::DoubleRepeat;
    default: return type;
    }
}

CBarlineChunk::CBarlineChunk(ObjectId id, BarlineType type) : CBarBoundary(id), m_type(OrSingle(type)) {}

CBarlineChunk::~CBarlineChunk() = default;

void CBarlineChunk::SetType(BarlineType type)
{
    m_type = OrSingle(type);
}

bool CBarlineChunk::IsPlain() const
{
    return m_type == BarlineType::Single && m_endingMask == 0 && !m_endsEnding && m_jumps.empty() &&
           m_pageLayout == BarlineBreak::Default;
}

int CBarlineChunk::GetParam(BarlineParam param) const
{
    switch (param) {
    case BarlineParam::Type: return static_cast<int>(m_type);
    case BarlineParam::Hidden: return IsHidden();
    case BarlineParam::PageLayout: return static_cast<int>(m_pageLayout);
    case BarlineParam::RepeatCount: return m_repeatCount;
    }
    return 0;
}

void CBarlineChunk::ApplyParam(BarlineParam param, int value)
{
    switch (param) {
    case BarlineParam::Type: SetType(static_cast<BarlineType>(value)); break;
    case BarlineParam::Hidden: SetHidden(value != 0); break;
    case BarlineParam::PageLayout:
        m_pageLayout =
            std::clamp(static_cast<BarlineBreak>(value), BarlineBreak::Default, BarlineBreak::NeverBreakLine);
        break;
    case BarlineParam::RepeatCount: m_repeatCount = std::clamp(value, kDefaultRepeatCount, kMaxRepeatCount); break;
    }
}

void CBarlineChunk::SetParam(CUndoTransaction& transaction, BarlineParam param, int value)
{
    transaction.Do<COpBarlineParam>(*this, param, value);
}

void CBarlineChunk::ChangeType(CUndoTransaction& transaction, BarlineType type)
{
    SetParam(transaction, BarlineParam::Type, static_cast<int>(type));
}

void CBarlineChunk::SetAltRepeatNum(CUndoTransaction& transaction, std::uint32_t mask)
{
    const CUndoGroup group(transaction, "Insert alt repeat");
    transaction.Do<COpBarlineAltRepeatNum>(*this, mask);
    UpdateTypeFromEnding(transaction);
}

void CBarlineChunk::SetAltRepeatEnd(CUndoTransaction& transaction, bool ends)
{
    const CUndoGroup group(transaction, "Insert alt repeat");
    transaction.Do<COpBarlineAltRepeatEnd>(*this, ends);
    UpdateTypeFromEnding(transaction);
}

void CBarlineChunk::UpdateTypeFromEnding(CUndoTransaction& transaction)
{
    if (m_endingMask != 0)
        ChangeType(transaction, m_endsEnding ? BarlineType::RightRepeat : BarlineType::Single);
    else if (m_endsEnding && m_type <= BarlineType::Double)
        ChangeType(transaction, BarlineType::Ending);
}

CBarlineChunk* CBarlineChunk::FindEndingStart() const
{
    for (const CSystem* bar = m_endsEnding ? GetLeftBar() : nullptr; bar; bar = bar->GetPrev()) {
        CBarlineChunk* barline = bar->GetStartBarline();
        if (barline->m_endingMask != 0)
            return barline;
        if (barline->m_endsEnding)
            break;
    }
    return nullptr;
}

std::uint32_t CBarlineChunk::GetClosedEnding() const
{
    const CBarlineChunk* start = FindEndingStart();
    return start ? start->m_endingMask : 0;
}

CBarlineChunk* CBarlineChunk::FindEndingClose() const
{
    for (const CSystem* bar = m_endingMask != 0 ? GetRightBar() : nullptr; bar; bar = bar->GetNext()) {
        CBarlineChunk* barline = bar->GetEndBarline();
        if (barline->m_endsEnding)
            return barline;
        if (barline->m_endingMask != 0)
            break;
    }
    return nullptr;
}

CJumpChunk* CBarlineChunk::FindJumpOfKind(JumpKind kind) const
{
    const auto found = std::ranges::find(m_jumps, kind, &CJumpChunk::GetKind);
    return found == m_jumps.end() ? nullptr : found->get();
}

void CBarlineChunk::DeleteJumps(CUndoTransaction& transaction)
{
    for (CJumpChunk* jump : GetJumps())
        jump->Delete(transaction);
}

void CBarlineChunk::MergeFrom(CUndoTransaction& transaction, const CBarlineChunk& other)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (IsLeftRepeat(other.m_type))
        ChangeType(transaction, WithLeftRepeat(m_type));
    SetParam(transaction, BarlineParam::RepeatCount, std::max(m_repeatCount, other.m_repeatCount));
    transaction.Do<COpBarlineAltRepeatNum>(*this, m_endingMask | other.m_endingMask);
    transaction.Do<COpBarlineAltRepeatEnd>(*this, m_endsEnding || other.m_endsEnding);
    for (const CJumpChunk* jump : other.GetJumps()) {
        if (CJumpChunk* copy = HasJumpOfKind(jump->GetKind()) ? nullptr : jump->CopyToBarline(*this, transaction))
            copy->ChangePosition(transaction, jump->GetPlace());
    }
}

void CBarlineChunk::CopyAttributesTo(CBarlineChunk& target, CUndoTransaction& transaction) const
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const BarlineParam param : {BarlineParam::Type, BarlineParam::Hidden, BarlineParam::RepeatCount})
        target.SetParam(transaction, param, GetParam(param));
    transaction.Do<COpBarlineAltRepeatNum>(target, m_endingMask);
    transaction.Do<COpBarlineAltRepeatEnd>(target, m_endsEnding);
    for (const CJumpChunk* jump : GetJumps()) {
        if (!target.HasJumpOfKind(jump->GetKind()))
            jump->CopyToBarline(target, transaction);
    }
}

bool CBarlineChunk::RemoveByJoiningBars(CUndoTransaction& transaction)
{
    CSystem* left = GetLeftBar();
    CSystem* right = GetRightBar();
    if (!left || !right)
        return false;
    const CUndoGroup group(transaction, kUntitledEdit);
    const int width = left->GetWidth() + right->GetWidth();
    left->JoinWith(transaction, *right);
    left->ChangeWidth(transaction, width);
    return right->Delete(transaction, KeptBarline::End);
}

void CBarlineChunk::ListChildren(ObjectList& children) const
{
    for (const auto& jump : m_jumps)
        children.push_back(jump.get());
}

bool CBarlineChunk::CanAdopt(const CScoreObject& child) const
{
    return child.GetTag() == tag::kJump;
}

void CBarlineChunk::Adopt(std::unique_ptr<CScoreObject> child)
{
    InsertById(m_jumps, Downcast<CJumpChunk>(std::move(child)));
}

std::unique_ptr<CScoreObject> CBarlineChunk::Release(CScoreObject& child)
{
    return TakeFrom(m_jumps, child);
}

void CBarlineChunk::Read(CENFReadStream& stream)
{
    m_type = stream.ReadEnum(4, BarlineType::Single, BarlineType::LeftRepeatAfterEnding, "kind of barline");
    ReadPlace(stream);
    stream.ReadChildren(*this, m_jumps);
    m_endingMask = stream.ReadU32();
    m_endsEnding = stream.ReadBool();
    if (stream.GetVersion() >= kFirstVersionWithRepeatCount)
        ApplyParam(BarlineParam::RepeatCount, stream.ReadU8());
    m_pageLayout = stream.ReadEnum(1, BarlineBreak::Default, BarlineBreak::NeverBreakLine, "break at a barline");
    SetHidden(stream.ReadBool());
}

void CBarlineChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteEnum(m_type, 4);
    WritePlace(stream);
    stream.WriteLinks(m_jumps);
    stream.WriteU32(m_endingMask);
    stream.WriteBool(m_endsEnding);
    stream.WriteU8(m_repeatCount);
    stream.WriteEnum(m_pageLayout, 1);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
