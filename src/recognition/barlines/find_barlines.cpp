#include "recognition/barlines/find_barlines.h"

#include "recognition/barlines/barline_steps.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/profile_analysis.h"

namespace notavio {
namespace {

// Most columns of a staff cross nothing but its lines.
int MeasureLineInk(const TPageState& page, const TStaffLines& staff)
{
    const TRect band = StaffBand(page, staff);
    const TProfileHistogram histogram = ProfileHistogram(page.runs.ColumnProjection(band), band.Height());
    return FindProfilePeak(histogram, staff.lineSpacing).value_or(std::max(2, page.shortUnit / 2));
}

void FindSystemStrokes(TPageState& page, TStaffRange system)
{
    ConfirmSystemBarlines(page, system);
    // Where the pieces in the gaps have settled the barlines, the staves are searched all the same: a barline that
    // leaves the gaps open, as the double one before a new key often does, shows in the staves alone.
    for (int index = system.first; index < system.end; ++index)
        FindStaffBarlines(page, index);
    AlignSystemBarlines(page, system);
    ClassifyBarlineWidths(page, system);
    for (int index = system.first; index < system.end; ++index)
        FindDoubleBarlines(page, index);
    AlignSystemBarlines(page, system); // Now the staves vote on the dots.
}

// Each barline, and the piece of it in the gap above.
void FileBarlines(TPageState& page, int staffIndex)
{
    for (const TBarlineRec& barline : page.barlines[staffIndex].records) {
        page.locator->barlines.AddBarline(staffIndex, barline.Rect());
        for (const TBarlineRec& piece : page.spaceBarlines[staffIndex].records)
            if (std::abs(piece.left - barline.left) <= 2 * page.shortUnit)
                page.locator->barlines.AddBarline(staffIndex, piece.Rect());
    }
}

const char* NameOf(BarlineType type)
{
    switch (type) {
    case BarlineType::Double: return "||";
    case BarlineType::Ending: return "|]";
    case BarlineType::LeftRepeat: return "[|:";
    case BarlineType::RightRepeat: return ":|]";
    case BarlineType::DoubleRepeat: return ":||:";
    default: return "";
    }
}

void AddFindings(TPageState& page, TStaffRange system, const std::vector<TSystemBarline>& barlines)
{
    for (int index = system.first; index < system.end; ++index) {
        const TStaffLines& staff = page.staves[index];
        const std::vector<TBarlineRec>& records = page.barlines[index].records;
        const char* join = staff.brace.below ? "brace" : staff.bracket.below ? "bracket" : "";
        for (std::size_t number = 0; number < records.size(); ++number)
            page.findings.AddBox("barlines", records[number].Rect(), FindingColor::Red,
                                 number == 0 ? join : NameOf(barlines[number - 1].type));
        for (const TBarlineRec& piece : page.spaceBarlines[index].records)
            if (index > system.first)
                page.findings.AddBox("barlines", piece.Rect(), FindingColor::Teal);
    }
}

} // namespace

TRect StaffBand(const TPageState& page, const TStaffLines& staff)
{
    const int beyond = page.shortUnit + (staff.LineCount() < 4 ? staff.lineSpacing : 0);
    return page.runs.ClampRect(
        {staff.First().x - 4 * staff.lineSpacing, std::min(staff.First().Top(), staff.Last().Top()) - beyond,
         staff.right + 2 * staff.lineSpacing, std::max(staff.First().Bottom(), staff.Last().Bottom()) + beyond});
}

void FindBarlines(TPageState& page)
{
    for (TStaffLines& staff : page.staves)
        staff.lineInk = MeasureLineInk(page, staff);
    FindSpaceBarlines(page);
    FindStaffBrackets(page);
    for (const TStaffRange system : ListSystems(page.staves)) {
        FindSystemStrokes(page, system);
        page.systemBarlines.push_back(JoinStrokesIntoBarlines(page, system));
        AddFindings(page, system, page.systemBarlines.back());
    }
    for (int index = 0; index < page.StaffCount(); ++index)
        FileBarlines(page, index);
}

} // namespace notavio
