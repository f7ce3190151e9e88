#include "editing/entry/score_text_editor.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(ScoreTextEditor, TheCaretWalksAcrossLinesAndStaysInTheText)
{
    CScoreTextEditor editor(CStyledText("ab\ncd"));
    editor.SetCaret({0, 1}, false);
    editor.OnKey(EditKey::Left, false);
    EXPECT_EQ(editor.GetCaret(), (TTextPlace{2, 0}));
    editor.SetCaret({99, 99}, false);
    EXPECT_EQ(editor.GetCaret(), (TTextPlace{2, 1}));
    editor.OnKey(EditKey::Right, false);
    EXPECT_TRUE(editor.IsCaretAtEnd());
    editor.OnKey(EditKey::PageUp, false);
    editor.OnKey(EditKey::Home, false);
    EXPECT_TRUE(editor.IsCaretAtStart());
    EXPECT_FALSE(editor.IsModified());
}

TEST(ScoreTextEditor, TypingDeletingAndSelectingChangeTheLines)
{
    CScoreTextEditor editor;
    EXPECT_FALSE(editor.OnChar(U'\t'));
    for (const char32_t character : std::u32string(U"h\u00e9llo"))
        EXPECT_TRUE(editor.OnChar(character));
    editor.OnKey(EditKey::Left, false);
    editor.OnKey(EditKey::Enter, false);
    EXPECT_EQ(editor.GetText().GetText(), "h\u00e9ll\no");
    editor.OnKey(EditKey::Backspace, false);
    EXPECT_EQ(editor.GetText().GetText(), "h\u00e9llo");

    // From the second letter to the end, and the selected text the clipboard gets.
    editor.OnKey(EditKey::Home, false);
    editor.OnKey(EditKey::Right, false);
    editor.OnKey(EditKey::End, true);
    EXPECT_EQ(editor.GetSelectedText(), "\u00e9llo");
    editor.OnChar(U'a');
    EXPECT_EQ(editor.GetText().GetText(), "ha");
    editor.Paste("b\r\nc\x01");
    EXPECT_EQ(editor.GetText().GetText(), "hab\nc");
    editor.SetCaret({3, 0}, false);
    editor.OnKey(EditKey::Delete, false);
    EXPECT_EQ(editor.GetText().GetText(), "habc");
    editor.SetCaret({1, 0}, false);
    editor.SetCaret({3, 0}, true);
    EXPECT_EQ(editor.GetSelectedText(), "ab");
    EXPECT_TRUE(editor.IsModified());
}

} // namespace
} // namespace notavio
