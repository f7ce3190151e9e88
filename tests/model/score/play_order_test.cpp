#include "model/score/play_order.h"

#include "tests/model/signs_fixture.h"

#include <sstream>

namespace notavio {
namespace {

class PlayOrder : public CSignsFixture {
protected:
    // Capital letters are bars. Every other word goes onto the barline where it stands.
    CPlayOrder Unfold(const std::string& music)
    {
        CPart& part = AddPart(static_cast<int>(std::ranges::count_if(music, isupper)));
        std::istringstream words(music);
        int barline = 0;
        for (std::string word; words >> word;) {
            if (isupper(word[0]))
                ++barline;
            else
                Put(word, Barline(barline, part.GetIndex()));
        }
        CPlayOrder order;
        part.BuildPlayOrder(order);
        return order;
    }

    void Put(const std::string& word, CBarlineChunk& barline)
    {
        using enum JumpKind;
        const std::map<std::string, JumpKind> jumps = {{"dc", DaCapo},
                                                       {"dc-fine", DaCapoAlFine},
                                                       {"dc-coda", DaCapoAlCoda},
                                                       {"ds", DalSegno},
                                                       {"ds-fine", DalSegnoAlFine},
                                                       {"ds-coda", DalSegnoAlCoda},
                                                       {"segno", Segno},
                                                       {"coda", Coda},
                                                       {"to-coda", ToCoda},
                                                       {"dc-segno", DaCapoAlSegno},
                                                       {"fine", Fine}};
        if (word == "|:")
            barline.SetType(WithLeftRepeat(barline.GetType()));
        else if (word == ":|")
            barline.SetType(BarlineType::RightRepeat);
        else if (word == "]")
            barline.SetEndsEnding(true);
        else if (word[0] == '[')
            barline.SetEndingMask(barline.GetEndingMask() | 1u << (word[1] - '1'));
        else if (word[0] == 'x')
            barline.ApplyParam(BarlineParam::RepeatCount, word[1] - '0');
        else
            CJumpChunk::Create(Edit(), barline, jumps.at(word));
    }
};

TEST_F(PlayOrder, FollowsRepeatsEndingsAndJumps)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A B C", "ABC"},
        {"|: x3 A B :| C", "ABABABC"},
        {"A B :| C", "ABABC"},
        {"A :| |: B :| C", "AABBC"},
        {"A |: B C", "ABC"},
        {"|: A B C :|", "ABCABC"},
        {"|: A [1 B :| ] [2 C ] D", "ABACD"},
        {"A [1 [2 B :| ] [3 C ] D", "ABABACD"},
        {"|: A [1 B :| ] [2 |: C :| ] D", "ABACCD"},
        {"A B fine C dc-fine", "ABCAB"},
        {"|: A :| |: B fine C :| D dc-fine", "AABCBCDAAB"},
        {"A segno B fine C ds-fine", "ABCB"},
        {"A segno B ds C", "ABBC"},
        {"A B dc C", "ABAB"},
        {"A segno B dc-segno C", "ABAC"},
        {"A to-coda B dc-coda coda C", "ABAC"},
        {"A segno B coda C ds-coda coda D", "ABCBD"},
        {"|: A coda B :| dc-coda coda C", "ABABAC"},
        {"|: A B :| dc C", "ABABABC"},
        // A jump without its sign is passed over.
        {"A dc-fine B", "AB"},
        {"A fine B ds-fine C", "ABC"},
        {"A ds B", "AB"},
        {"A to-coda B", "AB"},
        {"A ds-coda coda B", "AB"},
        {"|: A ds to-coda B :| dc-fine C", "ABABC"},
    };
    for (const auto& [music, expected] : cases) {
        const CPlayOrder order = Unfold(music);
        std::string played;
        for (const TPlayedBar& entry : order.GetEntries())
            played += static_cast<char>('A' + entry.barIndex);
        EXPECT_EQ(played, expected) << music;
    }
}

TEST_F(PlayOrder, ConvertsBetweenTimesAndEntries)
{
    CPlayOrder order = Unfold("|: A :| B dc C");
    order.SetBarLengths([](const CSystem& bar) { return 100 + bar.GetIndex(); });
    ASSERT_EQ(order.GetCount(), 6);
    EXPECT_EQ(order.GetEntries()[3].pass, 2);
    EXPECT_EQ(order.TimeAtIndex(3), 301);
    EXPECT_EQ(order.IndexAtTime(300), 2);
    EXPECT_EQ(order.IndexAtTime(301), 3);
    EXPECT_EQ(order.IndexAtTime(order.GetTotalTime() + 1), 5);

    EXPECT_EQ(order.IndexOfSystem(Bar(2)), CPlayOrder::kNotPlayed);
    EXPECT_EQ(order.FindNearestIndex(Bar(2), true, true), 2);
    EXPECT_EQ(order.FindNearestIndex(Bar(2), true, false), CPlayOrder::kNotPlayed);
}

} // namespace
} // namespace notavio
