// The syllables of a vertical event.
#include "model/symbols/notes/vertical_event_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/note_operations.h"
#include "model/score/measure.h"
#include "model/score/score.h"

namespace notavio {

namespace {

CLyricSyllable InVerse(const CLyricSyllable& syllable, int verse)
{
    return {syllable.GetText(), syllable.GetSeparator(), verse};
}

} // namespace

int CVerticalEventChunk::CountNonEmptyLyrics() const
{
    return CountLyrics() - static_cast<int>(std::ranges::count_if(m_lyrics, &CLyricSyllable::IsEmpty));
}

CLyricSyllable CVerticalEventChunk::GetLyric(int verse) const
{
    return verse >= 0 && verse < CountLyrics() ? m_lyrics[verse] : CLyricSyllable();
}

int CVerticalEventChunk::GetLyricWidth(int verse) const
{
    return GetScore() && verse >= 0 && verse < CountLyrics() ? m_lyrics[verse].MeasureWidth(GetScore()->GetTextStyles())
                                                             : 0;
}

void CVerticalEventChunk::SetLyric(int verse, const CLyricSyllable& syllable)
{
    if (verse < 0 || verse >= CLyricSyllable::kMaxVerses)
        return;
    m_lyrics.resize(std::max(CountLyrics(), verse + 1));
    m_lyrics[verse] = InVerse(syllable, verse);
    while (!m_lyrics.empty() && m_lyrics.back().IsEmpty())
        m_lyrics.pop_back();
}

void CVerticalEventChunk::ChangeLyric(CUndoTransaction& transaction, int verse, const CLyricSyllable& syllable)
{
    const CUndoGroup group(transaction, "Set lyric");
    transaction.Do<COpVeLyric>(*this, verse, InVerse(syllable, verse));
}

void CVerticalEventChunk::ChangeLyricText(CUndoTransaction& transaction, int verse, const std::string& text,
                                          char separator)
{
    ChangeLyric(transaction, verse, {text, separator, verse});
}

void CVerticalEventChunk::InsertLyric(CUndoTransaction& transaction, int verse)
{
    const CUndoGroup group(transaction, "Set lyric");
    for (int moved = CountLyrics() - 1; moved >= std::max(verse, 0); --moved)
        ChangeLyric(transaction, moved + 1, GetLyric(moved));
    ChangeLyric(transaction, verse, {});
}

void CVerticalEventChunk::DeleteLyric(CUndoTransaction& transaction, int verse)
{
    const CUndoGroup group(transaction, "Set lyric");
    for (int filled = verse; verse >= 0 && filled < CountLyrics(); ++filled)
        ChangeLyric(transaction, filled, GetLyric(filled + 1));
}

int CVerticalEventChunk::GetLyricX(int lineSpacing) const
{
    return GetDisplayX() + (IsOnTablatureStaff() ? 0 : HeadWidth(lineSpacing, m_grace) / 2);
}

void CVerticalEventChunk::DrawLyrics(CScoreDrawContext& context, const CLineStaff& row) const
{
    const auto xOf = [&row](const CVerticalEventChunk& event) {
        return event.GetMeasure()->GetOriginX() + event.GetLyricX(row.GetLineDistance());
    };
    const auto nextInRow = [&row](const CVerticalEventChunk& event) {
        const CVerticalEventChunk* next = event.GetNext();
        return next && next->GetMeasure()->GetBarIndex() <= row.GetMeasures().back()->GetBarIndex() ? next : nullptr;
    };

    for (int verse = 0; verse < CountLyrics(); ++verse) {
        const CLyricSyllable& syllable = m_lyrics[verse];
        if (syllable.IsEmpty() || verse == m_editedLyric)
            continue;
        if (!syllable.IsPlaceholder())
            context.DrawLyricText(xOf(*this), row.GetVerticalReference(), verse, 0, syllable.GetText());
        if (syllable.GetSeparator() == CLyricSyllable::kSpace)
            continue;

        // An extender reaches the next event; hyphens go on over a melisma to the next syllable.
        const bool isHyphen = syllable.GetSeparator() == CLyricSyllable::kHyphen;
        const CVerticalEventChunk* next = nextInRow(*this);
        while (isHyphen && next && next->GetLyric(verse).IsEmpty())
            next = nextInRow(*next);
        const int end = next ? xOf(*next) - next->GetLyricWidth(verse) / 2 : row.GetWidth();
        context.DrawLyricExtender(xOf(*this) + GetLyricWidth(verse) / 2, end, row.GetVerticalReference(), verse, 0,
                                  isHyphen ? "-" : "_");
    }
}

} // namespace notavio
