#include "model/score/measure.h"

#include "model/operations/container_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

#include <bit>
#include <utility>

namespace notavio {

namespace {

constexpr int kDefaultLyricStep = -6;
constexpr int kFiveLines = 5;
constexpr int kMiddleOfThreeLines = 0b010;
constexpr int kFarthestBottomLine = 64; // In steps from its usual place.

int BottomLineFor(int lineCount)
{
    return kMiddleLine + 1 - lineCount;
}

// The three parameters that together give a staff its lines.
std::array<std::pair<MeasureParam, int>, 3> LineParams(int visibleLines)
{
    const int lineCount = visibleLines == 2 ? 3 : std::clamp(visibleLines, 1, CMeasure::kMaxLineCount);
    return {{{MeasureParam::LineCount, lineCount},
             {MeasureParam::BottomLine, BottomLineFor(lineCount)},
             {MeasureParam::HiddenLineMask, visibleLines == 2 ? kMiddleOfThreeLines : 0}}};
}

} // namespace

CStaff* CMeasure::GetStaff() const
{
    return static_cast<CStaff*>(GetOwner());
}

CPart* CMeasure::GetPart() const
{
    return GetStaff() ? GetStaff()->GetPart() : nullptr;
}

CSystemManager* CMeasure::GetSystemManager() const
{
    return GetStaff() ? GetStaff()->GetSystemManager() : nullptr;
}

int CMeasure::GetBarIndex() const
{
    return m_system ? m_system->GetIndex() : 0;
}

CMeasure* CMeasure::GetPrev() const
{
    return GetStaff() ? GetStaff()->GetMeasure(GetBarIndex() - 1) : nullptr;
}

CMeasure* CMeasure::GetNext() const
{
    return GetStaff() ? GetStaff()->GetMeasure(GetBarIndex() + 1) : nullptr;
}

CMeasure* CMeasure::GetAbove(bool visibleOnly) const
{
    const CStaff* staff = GetStaff() ? GetStaff()->GetAbove() : nullptr;
    CMeasure* above = staff ? staff->GetMeasure(GetBarIndex()) : nullptr;
    return above && visibleOnly && !above->IsVisible() ? above->GetAbove(true) : above;
}

CMeasure* CMeasure::GetBelow(bool visibleOnly) const
{
    const CStaff* staff = GetStaff() ? GetStaff()->GetBelow() : nullptr;
    CMeasure* below = staff ? staff->GetMeasure(GetBarIndex()) : nullptr;
    return below && visibleOnly && !below->IsVisible() ? below->GetBelow(true) : below;
}

CBarlineChunk* CMeasure::GetBarline(bool start) const
{
    if (!m_system)
        return nullptr;
    return start ? m_system->GetStartBarline() : m_system->GetEndBarline();
}

bool CMeasure::IsOnOssiaStaff() const
{
    return GetStaff() && GetStaff()->IsOssia();
}

bool CMeasure::IsTablature() const
{
    return GetStaff() && GetStaff()->HasTablatureClef();
}

bool CMeasure::IsPercussion() const
{
    return GetStaff() && GetStaff()->HasPercussionClef();
}

int CMeasure::GetLength() const
{
    return m_system ? m_system->GetLength() : kWholeTicks;
}

int CMeasure::GetDuration(int fraction) const
{
    return Scale(GetLength(), fraction, kMeasureSpan);
}

int CMeasure::GetFraction(int time) const
{
    return Scale(time, kMeasureSpan, GetLength());
}

std::array<int, 7> CMeasure::DefaultParams()
{
    return {kDefaultStaffSpace,
            kDefaultStaffSpace,
            kDefaultLineDistance,
            FineOfStep(kDefaultLyricStep),
            kFiveLines,
            kBottomLine,
            0};
}

void CMeasure::SetParam(MeasureParam which, int value)
{
    if (which == MeasureParam::LineDistance)
        value = std::clamp(value, 1, kPageUnitsPerInch);
    else if (which == MeasureParam::LineCount)
        value = std::clamp(value, 1, kMaxLineCount);
    else if (which == MeasureParam::BottomLine)
        value = std::clamp(value, kBottomLine - kFarthestBottomLine, kBottomLine + kFarthestBottomLine);

    // The lines choose the drums of a percussion staff and the strings of a tablature.
    if (std::exchange(m_params.at(static_cast<std::size_t>(which)), value) != value && which >= MeasureParam::LineCount)
        SoundChanged();
}

void CMeasure::ChangeParam(CUndoTransaction& transaction, MeasureParam which, int value)
{
    transaction.Do<COpMeasureParam>(*this, which, value);
}

void CMeasure::ChangeParams(CUndoTransaction& transaction, int spaceAbove, int spaceBelow, int lineDistance)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangeParam(transaction, MeasureParam::SpaceAbove, spaceAbove);
    ChangeParam(transaction, MeasureParam::SpaceBelow, spaceBelow);
    ChangeParam(transaction, MeasureParam::LineDistance, lineDistance);
}

void CMeasure::CopyLayoutTo(CUndoTransaction& transaction, CMeasure& target) const
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const MeasureParam which : {MeasureParam::SpaceAbove, MeasureParam::SpaceBelow, MeasureParam::LineDistance,
                                     MeasureParam::VerticalReference})
        target.ChangeParam(transaction, which, GetParam(which));
}

int CMeasure::GetVisibleLineCount() const
{
    const unsigned allLines = (1u << GetLineCount()) - 1;
    return std::popcount(allLines & ~static_cast<unsigned>(GetParam(MeasureParam::HiddenLineMask)));
}

void CMeasure::SetLineCount(int lineCount)
{
    for (const auto& [which, value] : LineParams(lineCount))
        SetParam(which, value);
}

void CMeasure::ChangeLineCount(CUndoTransaction& transaction, int lineCount)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& [which, value] : LineParams(lineCount))
        ChangeParam(transaction, which, value);
}

int CMeasure::GetStringPitch(int string, int fret) const
{
    static constexpr int kGuitarStrings[] = {52, 57, 62, 67, 71, 76};
    constexpr int kStringCount = std::size(kGuitarStrings);
    constexpr int kOctave = 12;
    const int open = kGuitarStrings[std::clamp(string, 0, kStringCount - 1)];
    return open + fret - (GetLineCount() == kStringCount ? 0 : kOctave);
}

void CMeasure::Show(CUndoTransaction& transaction, bool visible)
{
    const CUndoGroup group(transaction, "Show / hide measure");
    transaction.Do<COpHideMeasure>(*this, visible);
}

void CMeasure::MakeRepeatLast(CUndoTransaction& transaction, bool repeats)
{
    transaction.Do<COpMeasureMakeRepeatLast>(*this, repeats);
}

int CMeasure::GetBarWidth() const
{
    return m_system ? m_system->GetWidth() : CSystem::kDefaultWidth;
}

int CMeasure::GetDisplayWidth() const
{
    return m_system ? m_system->GetDisplayWidth() : CSystem::kDefaultWidth;
}

int CMeasure::GetStartInset() const
{
    return m_system ? m_system->GetStartInset() : 0;
}

int CMeasure::GetNoteAreaWidth() const
{
    return std::max(GetDisplayWidth() - GetStartInset() - (m_system ? m_system->GetEndInset() : 0), 1);
}

int CMeasure::PositionToX(int position) const
{
    return GetStartInset() + Scale(GetNoteAreaWidth(), position, kMeasureSpan);
}

int CMeasure::XToPosition(int x) const
{
    constexpr std::int64_t kFarthest = 1 << 30;
    const std::int64_t position = (std::int64_t{x} - GetStartInset()) * kMeasureSpan / GetNoteAreaWidth();
    return static_cast<int>(std::clamp(position, -kFarthest, kFarthest));
}

int CMeasure::GetStartPaddingFraction() const
{
    return Scale(HeadWidth(GetLineDistance()), kMeasureSpan, GetNoteAreaWidth());
}

int CMeasure::GetEndPaddingFraction() const
{
    return GetStartPaddingFraction();
}

void CMeasure::SetRowPlace(const CLineStaff* row, int originX)
{
    m_row = row;
    m_originX = originX;
}

bool CMeasure::UpdateMark()
{
    if (!IsWholeSelected())
        return CScoreObject::UpdateMark();
    SetMarked(true);
    return true;
}

void CMeasure::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    measures.push_back(GetMeasure());
}

void CMeasure::ReadValues(CENFReadStream& stream)
{
    m_visible = stream.ReadBool();
    m_repeatsLast = stream.ReadBool();
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        const auto which = static_cast<MeasureParam>(i);
        SetParam(which, which == MeasureParam::VerticalReference ? stream.ReadFinePosition() : stream.ReadDistance());
    }
    m_recogRect.Read(stream);
}

void CMeasure::WriteValues(CENFWriteStream& stream) const
{
    stream.WriteBool(m_visible);
    stream.WriteBool(m_repeatsLast);
    for (const int value : m_params)
        stream.WriteI32(value);
    m_recogRect.Write(stream);
}

} // namespace notavio
