#include "model/layout/part_layout.h"

#include "base/settings/settings.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/barline_chunk.h"

#include <limits>

namespace notavio {
namespace {

// Leaves room in an int for everything that is added to a page's size.
constexpr int kLargestPage = std::numeric_limits<int>::max() / 4;

BarlineBreak GetBreakBefore(const CSystem& bar)
{
    return bar.GetStartBarline()->GetPageLayout();
}

std::int64_t GetIndents(const CSystem& bar)
{
    return std::int64_t{bar.GetParam(BarParam::LeftIndent)} + bar.GetParam(BarParam::RightIndent);
}

// The index after the last bar of the line that starts with a bar and holds at least those before `leastEnd`.
int FindLineEnd(const CSystemManager& grid, int firstBar, int leastEnd, int availableWidth)
{
    const auto& bars = grid.GetSystems();
    std::int64_t width = GetIndents(*bars[firstBar]);
    int end = firstBar;
    while (end < grid.GetSystemCount()) {
        // Bars that may not be parted go in or stay out together.
        int blockEnd = end;
        do
            width += bars[blockEnd++]->GetWidth();
        while (blockEnd < grid.GetSystemCount() && GetBreakBefore(*bars[blockEnd]) == BarlineBreak::NeverBreakLine);

        if (end >= leastEnd && (width > availableWidth || GetBreakBefore(*bars[end]) == BarlineBreak::BreakPage))
            break;
        end = blockEnd;
    }
    return end;
}

int GetTotalWidth(const CSystemManager& grid)
{
    std::int64_t width = GetIndents(*grid.GetFirstSystem());
    for (const auto& bar : grid.GetSystems())
        width += bar->GetWidth();
    return static_cast<int>(std::clamp<std::int64_t>(width, 1, kLargestPage));
}

} // namespace

CPartLayout::CPartLayout(CPart& part) : m_part(part) {}

CPartLayout::~CPartLayout() = default;

CScorePage* CPartLayout::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index].get() : nullptr;
}

int CPartLayout::FindLineIndex(int barIndex) const
{
    return static_cast<int>(std::ranges::upper_bound(m_firstBars, barIndex) - m_firstBars.begin()) - 1;
}

CScoreLine* CPartLayout::FindLine(const CSystem& bar) const
{
    const int index = bar.GetPart() == &m_part ? FindLineIndex(bar.GetIndex()) : -1;
    return index < 0 ? nullptr : m_lines[index].get();
}

CScoreLine* CPartLayout::FindLineByBarNumber(int number) const
{
    const CSystem* bar = m_part.GetSystemManager().FindSystemByNumber(number);
    return bar ? FindLine(*bar) : nullptr;
}

void CPartLayout::NoteChanges(const TLooksChanges& changes)
{
    if (changes.structure) {
        for (const auto& line : m_lines)
            line->m_stale = true;
        return;
    }
    for (const CSystem* bar : changes.bars) {
        if (bar->GetPart() != &m_part)
            continue;
        // The line before announces the bar's signatures, and the line after shares its end barline.
        for (const int neighbour : {-1, 0, 1}) {
            if (const int index = FindLineIndex(bar->GetIndex() + neighbour); index >= 0)
                m_lines[index]->m_stale = true;
        }
    }
}

CScorePage& CPartLayout::StartPage(int number, bool longView)
{
    CPageTemplate format = m_part.GetPageTemplates().GetPageTemplate(number);
    if (longView) {
        format.width = format.marginLeft + format.marginRight + GetTotalWidth(m_part.GetSystemManager());
        format.height = kLargestPage;
    }
    if (number == GetPageCount())
        m_pages.push_back(std::make_unique<CScorePage>(m_part));
    m_pages[number]->Reset(number, format);
    return *m_pages[number];
}

CScoreLine& CPartLayout::MakeLine(int firstBar, int endBar, TSpareLines& spares)
{
    const auto bars = std::span(m_part.GetSystemManager().GetSystems()).subspan(firstBar, endBar - firstBar);
    auto spare = spares.extract(bars.front().get());
    CScoreLine& line = *m_lines.emplace_back(spare ? std::move(spare.mapped()) : std::make_unique<CScoreLine>(m_part));
    m_firstBars.push_back(firstBar);
    if (!line.IsMadeFrom(bars)) {
        line.SetBars(bars);
        ++m_linesLaidOut;
    }
    return line;
}

void CPartLayout::RetireLastLine(TSpareLines& spares)
{
    // Items hold pieces of spanners whose shape follows other lines, so none outlive a breaking.
    m_lines.back()->ReleaseItems();
    const CSystem* key = m_lines.back()->GetFirstBar();
    spares[key] = std::move(m_lines.back());
    m_lines.pop_back();
    m_firstBars.pop_back();
}

void CPartLayout::BreakLines(bool longView)
{
    const bool recognized = m_part.GetScore()->GetParam(ScoreParam::RecognizedLayout) != 0;
    const bool repeatsClefs = m_part.GetDocumentProperties().Get(setting::kShowClefs) == setting::ShowClefs::AllSystems;
    if (recognized != m_recognized || repeatsClefs != m_repeatsClefs)
        NoteChanges({.structure = true});
    m_recognized = recognized;
    m_repeatsClefs = repeatsClefs;

    TSpareLines spares;
    while (!m_lines.empty())
        RetireLastLine(spares);
    m_linesLaidOut = 0;

    const CSystemManager& grid = m_part.GetSystemManager();
    CScorePage* page = &StartPage(0, longView);
    const auto findEnd = [&](int first, int leastEnd) {
        return longView ? grid.GetSystemCount()
                        : FindLineEnd(grid, first, leastEnd, page->GetTemplate().GetPrintableWidth());
    };
    for (int first = 0; first < grid.GetSystemCount();) {
        int end = findEnd(first, first + 1);
        if (!page->AddLine(MakeLine(first, end, spares))) {
            // A wider page lets the line take more bars.
            RetireLastLine(spares);
            page = &StartPage(page->GetNumber() + 1, longView);
            end = findEnd(first, end);
            page->AddLine(MakeLine(first, end, spares));
        }
        m_lines.back()->FinishLayout();
        first = end;
    }
    m_pages.resize(page->GetNumber() + 1);
    if (longView)
        page->UpdateHeight();
}

} // namespace notavio
