#include "ocr/text_recognizer.h"
#include "recognition/arcs/arche_recognizer.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include "tests/recognition/drawn_page.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

constexpr TDrawnStaff kStaff{.top = 300};

// A straight stroke three pixels thick.
void DrawLine(CImage& page, TPoint from, TPoint to)
{
    for (int x = from.x; x <= to.x; ++x) {
        const int y = from.y + (to.y - from.y) * (x - from.x) / std::max(to.x - from.x, 1);
        page.FillRect({x, y - 1, x + 1, y + 2}, true);
    }
}

struct TWedge {
    int left = 0;
    int width = 0;
    int apexRow = 0;
    int opening = 0; // Rows from the middle to either leg at the open end.
    bool crescendo = true;
};

void DrawWedge(CImage& page, const TWedge& wedge)
{
    const int right = wedge.left + wedge.width;
    const TPoint apex{wedge.crescendo ? wedge.left : right, wedge.apexRow};
    const int openX = wedge.crescendo ? right : wedge.left;
    const TPoint upper{openX, wedge.apexRow - wedge.opening};
    const TPoint lower{openX, wedge.apexRow + wedge.opening};
    DrawLine(page, wedge.crescendo ? apex : upper, wedge.crescendo ? upper : apex);
    DrawLine(page, wedge.crescendo ? apex : lower, wedge.crescendo ? lower : apex);
}

// The page with one staff, as far as the arc finder.
std::unique_ptr<TPageState> LocateArcs(const CImage& image)
{
    auto page = std::make_unique<TPageState>(image, 300);
    EXPECT_TRUE(FindStaves(*page));
    FindBarlines(*page);
    for (int staff = 0; staff < page->StaffCount(); ++staff)
        LoadStaffStems(*page, staff);
    page->locator->arcs.LocatePage(*page);
    return page;
}

CImage StaffPage()
{
    CImage image = BlankPage(800);
    DrawSystem(image, kStaff, 1);
    return image;
}

std::vector<ArcheKind> LocateWedges(const std::vector<TWedge>& wedges)
{
    CImage image = StaffPage();
    for (const TWedge& wedge : wedges)
        DrawWedge(image, wedge);
    const std::unique_ptr<TPageState> page = LocateArcs(image);

    std::vector<ArcheKind> kinds;
    for (const auto& arc : page->locator->arcs.Arcs())
        kinds.push_back(arc->kind);
    return kinds;
}

TEST(Wedges, AreListedWhenWideEnoughOpenEnoughAndClearOfTheStaff)
{
    const int under = kStaff.Bottom() + 60;
    struct TCase {
        TWedge wedge;
        std::vector<ArcheKind> expected;
    };
    const TCase cases[] = {
        {{600, 300, under, 16, true}, {ArcheKind::Crescendo}},
        {{600, 300, under, 16, false}, {ArcheKind::Decrescendo}},
        {{600, 300, kStaff.top - 60, 16, true}, {ArcheKind::Crescendo}},
        {{600, 40, under, 16, true}, {}},                 // narrower than two heads
        {{600, 300, under, 3, true}, {}},                 // the legs hardly part
        {{600, 300, kStaff.Bottom() + 8, 16, false}, {}}, // its upper leg runs into the staff
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "wedge at row " << test.wedge.apexRow << ", width " << test.wedge.width
                                        << ", opening " << test.wedge.opening);
        EXPECT_EQ(LocateWedges({test.wedge}), test.expected);
    }
}

CArcheInfo Wedge(const TRect& box, ArcheKind kind)
{
    CArcheInfo wedge(nullptr, nullptr);
    wedge.apex = wedge.bounds = box;
    wedge.kind = kind;
    return wedge;
}

TEST(Wedges, OfTwoAtOnePlaceOnlyOneIsMade)
{
    struct TCase {
        TRect first;
        ArcheKind secondKind;
        TRect second;
        bool firstLeftOut;
        bool secondLeftOut;
    };
    const TRect box{100, 100, 400, 130};
    const TCase cases[] = {
        {box, ArcheKind::Crescendo, box, false, true},                   // the same wedge found twice
        {box, ArcheKind::Crescendo, {110, 102, 390, 128}, false, true},  // the smaller of two
        {box, ArcheKind::Decrescendo, box, false, false},                // kinds differ
        {box, ArcheKind::Crescendo, {300, 100, 600, 130}, false, false}, // they only overlap
    };
    for (const TCase& test : cases) {
        CArcheRecognizer recognizer;
        recognizer.Arcs().push_back(std::make_unique<CArcheInfo>(Wedge(test.first, ArcheKind::Crescendo)));
        recognizer.Arcs().push_back(std::make_unique<CArcheInfo>(Wedge(test.second, test.secondKind)));
        EXPECT_EQ(recognizer.IsDuplicateHairpin(0), test.firstLeftOut);
        EXPECT_EQ(recognizer.IsDuplicateHairpin(1), test.secondLeftOut);
    }
}

// A pedal line with a tick up at either end, under the staff.
void DrawPedalLine(CImage& page, int left, int right, int row)
{
    page.FillRect({left, row, right, row + 3}, true);
    page.FillRect({left, row - 20, left + 3, row + 3}, true);
    page.FillRect({right - 3, row - 20, right, row + 3}, true);
}

TEST(PedalLines, AFlatLineUnderTheStaffIsAPedalLineAndNoArc)
{
    CImage image = StaffPage();
    DrawPedalLine(image, 600, 1100, kStaff.Bottom() + 80);
    const std::unique_ptr<TPageState> page = LocateArcs(image);
    EXPECT_TRUE(page->locator->arcs.Arcs().empty());
    ASSERT_EQ(page->locator->longPedals.GetCount(), 1);
    const TRect line = page->locator->longPedals.GetItem(0).rect;
    EXPECT_LE(line.left, 603);
    EXPECT_GE(line.right, 1097);
}

struct TDrawnEnding {
    int left = 600;
    int right = 1100;
    int row = kStaff.top - 70;
    int hook = 45;
    bool endHook = true;
};

void DrawEnding(CImage& page, const TDrawnEnding& ending)
{
    page.FillRect({ending.left, ending.row, ending.right, ending.row + 3}, true);
    page.FillRect({ending.left, ending.row, ending.left + 3, ending.row + ending.hook}, true);
    if (ending.endHook)
        page.FillRect({ending.right - 3, ending.row, ending.right, ending.row + ending.hook}, true);
}

TEST(Endings, AreLinesOverAStaffWithAHookDown)
{
    struct TCase {
        const char* what;
        TDrawnEnding ending;
        bool listed;
    };
    const TCase cases[] = {
        {"with both hooks", {}, true},
        {"with its start hook only", {.endHook = false}, true},
        {"shorter than five heads", {.right = 700}, false},
        {"with short hooks", {.hook = 20}, false},
        {"with a hook into the staff", {.row = kStaff.top - 40}, false},
        {"under the only staff", {.row = kStaff.Bottom() + 60, .hook = 45}, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        CImage image = StaffPage();
        DrawEnding(image, test.ending);
        const std::unique_ptr<TPageState> page = LocateArcs(image);
        const std::vector<CEnding>& endings = page->locator->arcs.Endings();
        ASSERT_EQ(endings.size(), test.listed ? 1u : 0u);
        if (test.listed) {
            EXPECT_TRUE(endings[0].leftHook);
            EXPECT_EQ(endings[0].rightHook, test.ending.endHook);
            EXPECT_EQ(endings[0].rect.left, test.ending.left);
            EXPECT_EQ(endings[0].rect.right, test.ending.right);
        }
    }
}

CArcheInfo Arc(const TRect& apex, TPoint left, TPoint right, bool below)
{
    CArcheInfo arc(nullptr, nullptr);
    arc.apex = apex;
    arc.leftEnd = left;
    arc.rightEnd = right;
    arc.below = below;
    arc.UpdateBounds();
    return arc;
}

TEST(Arcs, PiecesAndSecondViewsOfOneArcBecomeOne)
{
    const CArcheInfo listed = Arc({200, 96, 260, 100}, {150, 80}, {262, 100}, true);
    struct TCase {
        const char* what;
        CArcheInfo candidate;
        bool consumed;
        TPoint listedRightEnd;
    };
    const TCase cases[] = {
        {"the piece beyond a break", Arc({261, 96, 320, 100}, {259, 99}, {370, 80}, true), true, {370, 80}},
        {"the same arc from its other edge", Arc({190, 97, 255, 101}, {150, 80}, {300, 82}, true), true, {262, 100}},
        {"an arc of its own further on", Arc({500, 96, 560, 100}, {450, 80}, {610, 80}, true), false, {262, 100}},
        {"another arc on other rows", Arc({240, 140, 300, 144}, {200, 120}, {350, 120}, true), false, {262, 100}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        CArcheInfo target = listed;
        EXPECT_EQ(test.candidate.MergeInto(target), test.consumed);
        EXPECT_EQ(target.rightEnd, test.listedRightEnd);
    }
}

TEST(Tuplets, OfTwoAtOnePlaceTheBracketWinsThenTheBeamThenTheArc)
{
    const auto make = [](TupletKind kind) {
        auto tuplet = std::make_unique<CTuplet>();
        tuplet->kind = kind;
        tuplet->bounds = {100, 100, 300, 140};
        tuplet->numberRect = {190, 100, 210, 125};
        return tuplet;
    };
    using enum TupletKind;
    struct TCase {
        TupletKind first;
        TupletKind second;
        bool firstLeftOut;
        bool secondLeftOut;
    };
    const TCase cases[] = {
        {Square, Square, false, true}, {Beamed, Square, true, false},  {Round, Beamed, true, false},
        {Round, Round, false, true},   {HalfOnly, Beamed, true, true}, {Round, HalfOnly, true, true},
    };
    for (const TCase& test : cases) {
        CArcheRecognizer recognizer;
        recognizer.Tuplets().push_back(make(test.first));
        recognizer.Tuplets().push_back(make(test.second));
        EXPECT_EQ(recognizer.IsDuplicateTuplet(0), test.firstLeftOut);
        EXPECT_EQ(recognizer.IsDuplicateTuplet(1), test.secondLeftOut);
    }
}

TEST(Tuplets, TakeOnlyANumberThatTheTextReadingFoundByItself)
{
    CTextRecognizer text;
    TOcrWordLine lyrics;
    for (const auto& [word, left] : {std::pair("of", 100), std::pair("O", 200), std::pair("3", 300)}) {
        COcrItem item;
        item.text = word;
        item.rect = {left, 500, left + 20, 525};
        lyrics.words.push_back(item);
    }
    text.GetWords().push_back(lyrics);

    for (const int left : {95, 195}) {
        TRect box{left, 495, left + 30, 530};
        EXPECT_EQ(TakeRecognizedDigit(&text, box), -1);
    }
    TRect box{295, 495, 325, 530};
    EXPECT_EQ(TakeRecognizedDigit(&text, box), 3);
    EXPECT_EQ(box, (TRect{300, 500, 320, 525}));
    ASSERT_EQ(text.GetWords().size(), 1u);
    EXPECT_EQ(text.GetWords()[0].words.size(), 2u);
}

} // namespace
} // namespace notavio
