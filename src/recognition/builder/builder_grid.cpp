// The staves and bars of a page's score, with the sizes and distances that they have on the scan.
#include "recognition/builder/score_builder.h"

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/symbols/barline_chunk.h"
#include "recognition/page/page_state.h"

#include <map>

namespace notavio {
namespace {

constexpr int kPartNameRoom = kPageUnitsPerInch / 4;
constexpr int kLargestVerticalMargin = kPageUnitsPerInch * 3 / 4;
// In line spaces: too little for a bar of music.
constexpr int kLargestGapBeforeRepeat = 3;

std::vector<int> ListMainStaves(const TRecogSystem& system)
{
    std::vector<int> staves;
    for (const TRecogStaff& staff : system.staves) {
        if (!staff.isOssia)
            staves.push_back(staff.key);
    }
    return staves;
}

int GroupBits(const TStaffLinks& links)
{
    return bracketing::kMember | (links.above ? 0 : bracketing::kFirst) | (links.below ? 0 : bracketing::kLast);
}

int BracketingOf(const TStaffLines& staff)
{
    return GroupBits(staff.barlines) << bracketing::kBarlineShift |
           (staff.bracket.Any() ? GroupBits(staff.bracket) << bracketing::kBracketShift : 0) |
           (staff.brace.Any() ? GroupBits(staff.brace) << bracketing::kBraceShift : 0);
}

// On a page that lies a little askew, what sounds together does not stand in one pixel column.
int MeasureLean(const TBarlineList& staff, const TBarlineList& top)
{
    std::vector<int> offsets;
    for (int index = 1; index < std::min(staff.Size(), top.Size()); ++index)
        offsets.push_back(staff.records[index].left - top.records[index].left);
    std::ranges::sort(offsets);
    return offsets.empty() ? 0 : offsets[offsets.size() / 2];
}

void SplitImageRect(CMeasure& left, CMeasure& right, int offset, int width)
{
    if (!left.GetRecogRect().IsPlaced())
        return;
    CImageRect placed = left.GetRecogRect();
    const TRect whole = placed.GetRect();
    const int seam = whole.left + Scale(whole.Width(), offset, width);
    placed.Set(placed.GetPage(), {whole.left, whole.top, seam, whole.bottom});
    left.SetRecogRect(placed);
    placed.Set(placed.GetPage(), {seam, whole.top, whole.right, whole.bottom});
    right.SetRecogRect(placed);
}

int TakeSmallest(std::span<CSystem* const> bars, BarParam indent)
{
    int smallest = bars.front()->GetParam(indent);
    for (const CSystem* bar : bars)
        smallest = std::min(smallest, bar->GetParam(indent));
    smallest = std::max(smallest, 0);
    for (CSystem* bar : bars)
        bar->SetParam(indent, bar->GetParam(indent) - smallest);
    return smallest;
}

int TakeMargin(std::span<CSystem* const> bars, const CStaff& staff, MeasureParam space)
{
    const int whole = staff.GetMeasure(bars.front()->GetIndex())->GetParam(space);
    const int margin = std::min(whole, kLargestVerticalMargin);
    for (const CSystem* bar : bars)
        staff.GetMeasure(bar->GetIndex())->SetParam(space, whole - margin);
    return margin;
}

} // namespace

void CScoreBuilder::BuildSystems()
{
    CSystemManager& grid = m_part.GetSystemManager();
    for (const TRecogSystem& system : m_page.systems.systems) {
        while (grid.GetStaffCount() < std::ssize(ListMainStaves(system)) && grid.AddStaff()) {
        }
    }
    for (int system = 0; system < std::ssize(m_page.systems.systems); ++system) {
        BuildSystem(system);
        InsertBarlines(system);
    }
    SetBracketing();
}

// A system with fewer staves than the part lacks the top or the bottom ones, as the user has chosen.
void CScoreBuilder::BuildSystem(int system)
{
    CSystemManager& grid = m_part.GetSystemManager();
    CSystem& bar = *m_startBars.emplace_back(system == 0 ? grid.GetFirstSystem() : grid.AddSystem());
    const TRecogSystem& found = m_page.systems.systems[system];
    const int left = ToPageUnits(found.box.left);
    bar.SetWidth(ToPageUnits(found.box.Width()));
    bar.SetParam(BarParam::LeftIndent, left);
    bar.SetParam(BarParam::RightIndent, ToPageUnits(m_page.Width()) - left - bar.GetWidth() - 1);

    for (CMeasure* measure : bar.GetMeasures())
        measure->SetVisible(false);
    for (const TRecogStaff& staff : found.staves)
        m_staves[staff.key].system = system;

    const std::vector<int> staves = ListMainStaves(found);
    const int absent = std::max(grid.GetStaffCount() - static_cast<int>(staves.size()), 0);
    int row = m_page.options.partLinking == setting::PartLinking::AddToTop ? absent : 0;
    for (const int staff : staves) {
        m_staves[staff].staff = grid.GetStaff(row++);
        m_staves[staff].lean = MeasureLean(m_page.barlines[staff], m_page.barlines[staves.front()]);
        if (CMeasure* measure = GetFirstMeasure(staff))
            SetUpMeasure(*measure, staff);
    }
}

void CScoreBuilder::SetUpMeasure(CMeasure& measure, int staff) const
{
    const TStaffLines& lines = m_page.staves[staff];
    const TStaffSample& first = lines.First();
    measure.SetVisible(true);
    measure.SetLineCount(first.lineCount);
    const int spaces = measure.GetLineCount() - 1;
    measure.SetParam(MeasureParam::LineDistance,
                     spaces > 0 ? ToPageUnits(first.Height()) / spaces : ToPageUnits(lines.lineSpacing));
    measure.SetRecogRect(OnPage({first.x, first.Top(), lines.Last().x, first.Bottom()}));
}

// The systems that have all staves vote, so that one missed brace does not cost the page its braces.
void CScoreBuilder::SetBracketing() const
{
    const CSystemManager& grid = m_part.GetSystemManager();
    std::map<std::vector<int>, int> votes;
    for (const TRecogSystem& system : m_page.systems.systems) {
        std::vector<int> values;
        for (const int staff : ListMainStaves(system))
            values.push_back(BracketingOf(m_page.staves[staff]));
        if (std::ssize(values) >= grid.GetStaffCount())
            ++votes[values];
    }
    const auto winner = std::max_element(votes.rbegin(), votes.rend(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& staff : grid.GetStaves())
        staff->SetBracketing(winner->first[staff->GetIndex()]);
}

// A repeat sign right behind the clef and signatures stands for the barline that opens the line.
bool CScoreBuilder::OpensMusic(int system, const TSystemBarline& barline) const
{
    const int staff = ListMainStaves(m_page.systems.systems[system]).front();
    const std::vector<TBarlineRec>& records = m_page.barlines[staff].records;
    return IsLeftRepeat(barline.type) && !records.empty() &&
           barline.x - records.front().right < kLargestGapBeforeRepeat * GetLineSpacing(staff);
}

void CScoreBuilder::InsertBarlines(int system)
{
    const TRecogSystem& found = m_page.systems.systems[system];
    for (const TSystemBarline& barline : m_page.systemBarlines.at(system)) {
        CSystem& first = *m_startBars[system];
        const bool opensMusic = OpensMusic(system, barline);
        CBarlineChunk& chunk =
            opensMusic ? *first.GetStartBarline() : InsertBarline(system, barline.x - found.box.left);
        // The barline that opens a line is also the one that closed the line before.
        if (&chunk != first.GetStartBarline())
            chunk.SetType(barline.type);
        else if (IsLeftRepeat(barline.type))
            chunk.SetType(WithLeftRepeat(chunk.GetType()));
        if (opensMusic) {
            const int staff = ListMainStaves(found).front();
            ReserveForSigns(staff, first, barline.x + GetLineSpacing(staff));
        }
    }
}

CBarlineChunk& CScoreBuilder::InsertBarline(int system, int x)
{
    int offset = ToPageUnits(x);
    CSystem& bar = FindBar(system, offset);
    const int width = bar.GetWidth();
    const int nearness = ToPageUnits(m_page.systems.systems[system].staves.back().box.Height() / 2);
    if (offset < nearness)
        return *bar.GetStartBarline();
    if (width - offset < nearness)
        return *bar.GetEndBarline();

    CSystem& added = *m_part.GetSystemManager().AddSystem(bar.GetIndex() + 1, KeptBarline::End);
    for (CMeasure* measure : bar.GetMeasures()) {
        CMeasure& next = *measure->GetNext();
        next.SetVisible(measure->IsVisible());
        next.SetLineCount(measure->GetVisibleLineCount());
        next.SetParam(MeasureParam::LineDistance, measure->GetLineDistance());
        SplitImageRect(*measure, next, offset, width);
    }
    added.SetWidth(width - offset);
    bar.SetWidth(offset);
    return *added.GetStartBarline();
}

// Signs that would leave no room for the notes are misread or belong to the next bar.
void CScoreBuilder::ReserveForSigns(int staff, CSystem& bar, int right) const
{
    const TMeasurePlace place = FindMeasure(staff, right);
    if (place && place.measure->GetSystem() == &bar &&
        place.offset < bar.GetWidth() - ToPageUnits(GetLineSpacing(staff)))
        bar.SetInsets(std::max(bar.GetStartInset(), place.offset), 0);
}

void CScoreBuilder::BuildOssias()
{
    for (int staff = m_page.StaffCount() - 1; staff >= 0; --staff) {
        if (m_page.staves[staff].isOssia)
            MakeOssia(staff);
    }
}

// The gap between two staves is shared between them.
void CScoreBuilder::SetStaffSpacing() const
{
    const auto setSpace = [this](int staff, MeasureParam side, int space) {
        for (const CSystem* bar : GetBars(m_staves[staff].system))
            GetStaff(staff)->GetMeasure(bar->GetIndex())->SetParam(side, space);
    };
    int previous = -1;
    int bottom = 0;
    for (int staff = 0; staff < m_page.StaffCount(); ++staff) {
        const CMeasure* measure = GetFirstMeasure(staff);
        if (!measure)
            continue;
        const int top = ToPageUnits(m_page.staves[staff].First().Top());
        if (top < bottom && m_staves[previous].system != m_staves[staff].system)
            measure->GetSystem()->SetParam(BarParam::TopOffset, top - bottom);
        const int gap = std::max(top - bottom, 0);
        if (previous >= 0)
            setSpace(previous, MeasureParam::SpaceBelow, gap / 2);
        setSpace(staff, MeasureParam::SpaceAbove, previous >= 0 ? gap - gap / 2 : gap);
        bottom = top + (measure->GetLineCount() - 1) * measure->GetLineDistance();
        previous = staff;
    }
    setSpace(previous, MeasureParam::SpaceBelow, std::max(ToPageUnits(m_page.Height()) - bottom, 0));
}

void CScoreBuilder::EndPage(const std::filesystem::path& imageFile, int pageNumber, double rotation)
{
    CPageTemplate format;
    format.SetSizeFromPixels(m_page.Width(), m_page.Height(), m_page.resolution);
    format.marginLeft = TakeSmallest(m_startBars, BarParam::LeftIndent);
    format.marginRight = TakeSmallest(m_startBars, BarParam::RightIndent);
    for (CSystem* bar : m_startBars)
        bar->SetParam(BarParam::PartNameIndent, kPartNameRoom - format.marginLeft);

    const auto hasStaff = [](const TBuiltStaff& built) { return built.staff != nullptr; };
    const TBuiltStaff& top = *std::ranges::find_if(m_staves, hasStaff);
    const TBuiltStaff& bottom = *std::find_if(m_staves.rbegin(), m_staves.rend(), hasStaff);
    format.marginTop = TakeMargin(GetBars(top.system), *top.staff, MeasureParam::SpaceAbove);
    format.marginBottom = TakeMargin(GetBars(bottom.system), *bottom.staff, MeasureParam::SpaceBelow);

    CPartPageTemplates formats;
    formats.mode = PageLayoutMode::FromRecognition;
    formats.AddRecognizedPage(format);
    m_part.SetPageTemplates(formats);
    m_part.GetPageImages().SetImage(0, imageFile, pageNumber - 1);
    m_part.GetPageImages().SetRotation(0, rotation);
    m_group.reset();
}

} // namespace notavio
