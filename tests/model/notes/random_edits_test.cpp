#include "tests/model/notes/random_editor.h"

namespace notavio {
namespace {

TEST(NoteEditing, RandomEditsUndoToTheStartAndRedoToTheEnd)
{
    for (unsigned seed = 0; seed < 20; ++seed) {
        CTestScore test({"treble key:2 4/4 c5/8 d5 e5+g5/4 f5/2 v2 a4/2 r | c5/1", "bass c3/4 e3 g3/2 | r/1"});
        const TBytes start = test.Saved();
        CRandomEditor editor(test, seed);
        for (int step = 0; step < 150; ++step)
            editor.EditOnce();
        test.FlushChanges();
        const TBytes end = test.Saved();

        CTestScore reopened;
        ASSERT_TRUE(reopened.Open(end)) << seed;
        for (int staff = 0; staff < 2; ++staff)
            EXPECT_EQ(OnsetsOf(reopened.Measure(0, staff)), OnsetsOf(test.Measure(0, staff))) << seed;
        while (test.Undo()) {
        }
        ASSERT_TRUE(test.Saved() == start) << seed;
        while (test.Redo()) {
        }
        ASSERT_TRUE(test.Saved() == end) << seed;
    }
}

} // namespace
} // namespace notavio
