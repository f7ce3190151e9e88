// Which arcs between recognised notes become ties, on a drawn staff.
#include "model/score/score.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/builder/score_builder.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include "tests/recognition/drawn_page.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

constexpr TDrawnStaff kStaff{.top = 300};
constexpr int kHeadWidth = 26;

class TieRules : public testing::Test {
protected:
    TieRules()
    {
        CImage image = BlankPage(800);
        DrawSystem(image, kStaff, 1);
        m_page = std::make_unique<TPageState>(image, 300);
        EXPECT_TRUE(FindStaves(*m_page));
        FindBarlines(*m_page);
        m_builder = std::make_unique<CScoreBuilder>(m_score, *m_page);
    }

    // A head at a position code: 132 on the middle line, one more for each step up.
    CNoteChunk* Note(int x, int position, Accidental sign = Accidental::None, CBeamChunkData* beam = nullptr)
    {
        const int row = kStaff.top + 2 * kStaff.spacing - (position - 132) * kStaff.spacing / 2;
        CStemChunk* stem = m_builder->MakeStem(0, x, NoteValue::Eighth, 0, true, beam);
        return stem ? m_builder->MakeNote(*stem, position, sign, 0, {x, row - 9, x + kHeadWidth, row + 9}) : nullptr;
    }

    // Over the heads, from just right of the first to just left of the second.
    ArcKind Join(const CNoteChunk* first, const CNoteChunk* second)
    {
        const TRect a = first->GetImageRect().GetRect();
        const TRect b = second->GetImageRect().GetRect();
        const TLocatedArc arc{.start = {a.right - 4, a.top - 6},
                              .end = {b.left + 4, b.top - 6},
                              .isBelow = false,
                              .curveBox = {a.right, a.top - 16, b.left, a.top - 12},
                              .innerBox = {a.right - 4, a.top - 16, b.left + 4, a.top - 6}};
        return m_builder->MakeArc(0, arc, true);
    }

    CScore m_score;
    std::unique_ptr<TPageState> m_page;
    std::unique_ptr<CScoreBuilder> m_builder;
};

TEST_F(TieRules, NotesThatSoundAlikeAreTied)
{
    struct TCase {
        const char* what;
        Accidental first;
        Accidental second;
        ArcKind expected;
    };
    const TCase cases[] = {
        {"no signs", Accidental::None, Accidental::None, ArcKind::Tie},
        {"the sign of the first note goes on", Accidental::Sharp, Accidental::None, ArcKind::Tie},
        {"the same sign again", Accidental::Flat, Accidental::Flat, ArcKind::Tie},
        {"a natural after a sharp", Accidental::Sharp, Accidental::Natural, ArcKind::Slur},
    };
    int x = 500;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        const CNoteChunk* first = Note(x, 134, test.first);
        const CNoteChunk* second = Note(x + 150, 134, test.second);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(Join(first, second), test.expected);
        x += 400;
    }
}

TEST_F(TieRules, AnArcOverABeamedGroupIsASlur)
{
    CBeamChunkData* beam = m_builder->MakeBeam(0, {600, 250}, {800, 250});
    const CNoteChunk* first = Note(600, 134, Accidental::None, beam);
    const CNoteChunk* middle = Note(700, 130, Accidental::None, beam);
    const CNoteChunk* last = Note(800, 134, Accidental::None, beam);
    ASSERT_TRUE(first && middle && last);
    EXPECT_EQ(Join(first, last), ArcKind::Slur);

    CBeamChunkData* pair = m_builder->MakeBeam(0, {1200, 250}, {1300, 250});
    EXPECT_EQ(Join(Note(1200, 134, Accidental::None, pair), Note(1300, 134, Accidental::None, pair)), ArcKind::Tie);
}

} // namespace
} // namespace notavio
