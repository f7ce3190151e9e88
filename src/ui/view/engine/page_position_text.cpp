// Texts and lyrics typed in place. The editor's lines are shown over the page in the text style's font; the score
// takes the text when the edit ends, as one undo step.

#include "base/text.h"
#include "editing/entry/note_entry.h"
#include "editing/entry/score_text_editor.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/text_styles.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff_position.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/text_chunk.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include <QFontMetrics>
#include <QPainter>

namespace notavio {
namespace {

constexpr int kFirstLyricKind = 3;
constexpr int kLyricLineCount = 10;
constexpr int kLyricStyle = 1;
constexpr int kBoxMargin = 3;

bool IsLyricKind(int kind)
{
    return kind >= kFirstLyricKind && kind < kFirstLyricKind + kLyricLineCount;
}

QString LineText(const std::u32string& line)
{
    return QString::fromStdU32String(line);
}

} // namespace

QFont CPagePosition::GetTextFont() const
{
    const int style = m_textEditor ? m_textEditor->GetStyle() : 0;
    const TFont font = m_score.GetTextStyles().GetStyle(style).GetFont();
    QFont face(ToQString(font.face));
    face.setBold(font.bold);
    face.setItalic(font.italic);
    face.setUnderline(font.underline);
    face.setPixelSize(std::max(1, static_cast<int>(m_context->ToDevice(font.size))));
    return face;
}

TRect CPagePosition::GetTextBox() const
{
    if (!m_textEditor)
        return {};
    const QFontMetrics metrics(GetTextFont());
    int width = 0;
    for (const std::u32string& line : m_textEditor->GetLines())
        width = std::max(width, metrics.horizontalAdvance(LineText(line)));
    const int height = metrics.height() * static_cast<int>(m_textEditor->GetLines().size());
    // A syllable is centred on its note and stands on its baseline.
    if (IsLyricKind(m_textKind))
        return {m_textAnchor.x - width / 2 - kBoxMargin, m_textAnchor.y - metrics.ascent() - kBoxMargin,
                m_textAnchor.x + width / 2 + kBoxMargin + 5, m_textAnchor.y + metrics.descent() + kBoxMargin};
    return {m_textAnchor.x - kBoxMargin, m_textAnchor.y - kBoxMargin, m_textAnchor.x + width + kBoxMargin + 5,
            m_textAnchor.y + height + kBoxMargin};
}

void CPagePosition::BeginTextEntry(const ScorePoint& point)
{
    EndTextEdit(false);
    m_textEditor = std::make_unique<CScoreTextEditor>();
    m_textKind = 1;
    m_textSymbol = 0;
    m_textAnchor = point.Device();
    m_view.update();
}

void CPagePosition::BeginTextEdit(CChunk& symbol)
{
    auto* text = dynamic_cast<CTextChunk*>(&symbol);
    const CGraphicItem* item = text ? FindItem(*text) : nullptr;
    if (!item)
        return;
    EndTextEdit(false);
    m_context->SelectStaff(item->GetRow());
    m_textEditor = std::make_unique<CScoreTextEditor>(text->GetStyledText());
    m_textEditor->SetCaret({INT32_MAX, INT32_MAX}, false);
    m_textKind = 2;
    m_textSymbol = text->GetId();
    m_textAnchor = {static_cast<int>(m_context->XToDevice(item->left)),
                    static_cast<int>(m_context->PositionToY(item->top / kFinePerStep))};
    m_view.update();
}

void CPagePosition::BeginLyricEdit(CVerticalEventChunk& event, int line)
{
    const CGraphicItem* item = FindItem(event);
    if (!item || line < 0 || line >= kLyricLineCount)
        return;
    m_context->SelectStaff(item->GetRow());
    const CLyricSyllable syllable = event.GetLyric(line);
    m_textEditor = std::make_unique<CScoreTextEditor>(CStyledText(syllable.GetText(), kLyricStyle));
    m_textEditor->SetCaret({INT32_MAX, INT32_MAX}, false);
    if (!syllable.IsEmpty())
        m_textEditor->SetSeparator(syllable.GetSeparator());
    m_textKind = kFirstLyricKind + line;
    m_textSymbol = event.GetId();
    m_textAnchor = {static_cast<int>(m_context->XToDevice((item->left + item->right) / 2)),
                    static_cast<int>(m_context->GetTextBaseline(item->GetRow()->GetVerticalReference(), line, 0))};
    m_view.update();
}

void CPagePosition::CommitLyric()
{
    auto* event = m_score.Find<CVerticalEventChunk>(m_textSymbol);
    if (!event || !m_textEditor->IsModified())
        return;
    const std::string text =
        m_textEditor->GetLines().empty() ? std::string() : ToUtf8(m_textEditor->GetLines().front());
    const CUndoGroup group(GetTransaction(), "Set lyric");
    event->ChangeLyricText(GetTransaction(), m_textKind - kFirstLyricKind, text, m_textEditor->GetSeparator());
}

void CPagePosition::EndTextEdit(bool reformat)
{
    if (!m_textEditor)
        return;
    const CStyledText text = m_textEditor->GetText();
    if (m_textKind == 1 && !text.IsBlank() && GetRow()) {
        const int rowX = m_context->DeviceToX(m_textAnchor.x);
        m_context->SelectStaff(m_row);
        const int position =
            m_context->YToPosition(m_textAnchor.y, false, ToFine(static_cast<int>(StaffSelector::Own)));
        if (const TMeasureHitResult hit = FindMeasure(rowX, true); hit.measure) {
            const CUndoGroup group(GetTransaction(), "Insert text");
            if (!hit.measure->IsVisible())
                hit.measure->Show(GetTransaction(), true);
            if (CTextChunk* chunk =
                    CTextChunk::Create(GetTransaction(), *hit.measure, MeasureXToPosition(*hit.measure, hit.x), text))
                chunk->ChangePitch(GetTransaction(), position);
        }
    } else if (m_textKind == 2) {
        if (auto* chunk = m_score.Find<CTextChunk>(m_textSymbol)) {
            // A text emptied goes.
            SetHotItem(nullptr);
            if (text.IsBlank()) {
                chunk->Delete(GetTransaction());
            } else if (!(text == chunk->GetStyledText())) {
                const CUndoGroup group(GetTransaction(), "Change text");
                chunk->ChangeText(GetTransaction(), text);
            }
        }
    } else if (IsLyricKind(m_textKind)) {
        CommitLyric();
    }
    m_textEditor.reset();
    m_textKind = 0;
    m_textSymbol = 0;
    m_view.update();
    if (reformat)
        GetDocument().FinishEdit();
}

bool CPagePosition::PlaceTextCaret(const ScorePoint& point)
{
    const TRect box = GetTextBox();
    if (!m_textEditor || !box.Contains(point.Device()))
        return false;
    const QFontMetrics metrics(GetTextFont());
    const auto& lines = m_textEditor->GetLines();
    const int line = std::clamp((point.deviceY - box.top - kBoxMargin) / std::max(metrics.height(), 1), 0,
                                static_cast<int>(lines.size()) - 1);
    const QString text = LineText(lines[line]);
    const int left = IsLyricKind(m_textKind) ? m_textAnchor.x - metrics.horizontalAdvance(text) / 2 : m_textAnchor.x;
    int column = 0;
    while (column < text.size() &&
           left + metrics.horizontalAdvance(text.left(column + 1)) - metrics.horizontalAdvance(text.at(column)) / 2 <
               point.deviceX)
        ++column;
    m_textEditor->SetCaret({column, line}, false);
    m_view.update();
    return true;
}

void CPagePosition::MoveLyricEdit(CVerticalEventChunk* event, int line, bool caretAtEnd)
{
    const int eventId = event ? static_cast<int>(event->GetId()) : 0;
    EndTextEdit(false);
    GetDocument().FinishEdit();
    EnsureResolved();
    if (auto* next = m_score.Find<CVerticalEventChunk>(static_cast<ObjectId>(eventId))) {
        BeginLyricEdit(*next, line);
        if (m_textEditor && !caretAtEnd)
            m_textEditor->SetCaret({}, false);
    }
}

bool CPagePosition::OnTextKey(int key, bool shift)
{
    // Digits give the fret of the tablature note that waits for one; any other key ends that.
    if (auto* note = m_score.Find<CTabulatureNoteChunk>(m_tabNote)) {
        const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
        if (digit || key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            {
                const CUndoGroup group(GetTransaction(), "Change fret");
                if (digit)
                    note->TypeFretDigit(GetTransaction(), key - Qt::Key_0);
                else
                    note->EraseFretDigit(GetTransaction());
            }
            // The first digit replaces the fret that the note came with; the next ones add to it.
            note->SetEntryState(FretEntry::Continued);
            GetDocument().FinishEdit();
            m_view.StartFretEntry();
            return true;
        }
        EndTabNoteEntry();
    } else if (m_tabNote) {
        EndTabNoteEntry();
    }
    if (!m_textEditor)
        return false;
    if (key == Qt::Key_Escape) {
        EndTextEdit(true);
        return true;
    }
    if (IsLyricKind(m_textKind)) {
        const int line = m_textKind - kFirstLyricKind;
        auto* event = m_score.Find<CVerticalEventChunk>(m_textSymbol);
        // The lyric keys move from syllable to syllable and from line to line.
        if (event && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            CVerticalEventChunk* first = event;
            while (CVerticalEventChunk* previous = first->GetPrevious())
                if (previous->GetMeasure() && m_row && FindItem(*previous) && FindItem(*previous)->GetRow() == m_row)
                    first = previous;
                else
                    break;
            // The last line keeps its text and the edit stays there.
            MoveLyricEdit(first, std::min(line + 1, kLyricLineCount - 1), false);
            return true;
        }
        if (event && key == Qt::Key_Down && line + 1 < kLyricLineCount) {
            MoveLyricEdit(event, line + 1, true);
            return true;
        }
        if (event && key == Qt::Key_Up && line > 0) {
            MoveLyricEdit(event, line - 1, true);
            return true;
        }
        if (event && key == Qt::Key_Left && m_textEditor->IsCaretAtStart()) {
            MoveLyricEdit(event->GetPrevious(), line, true);
            return true;
        }
        if (event && key == Qt::Key_Right && m_textEditor->IsCaretAtEnd()) {
            MoveLyricEdit(event->GetNext(), line, false);
            return true;
        }
        if (event && key == Qt::Key_Backspace && m_textEditor->IsCaretAtStart()) {
            CVerticalEventChunk* previous = event->GetPrevious();
            CommitLyric();
            // The hyphen that led here goes with the step back.
            if (previous && !previous->GetLyric(line).IsEmpty()) {
                const CUndoGroup group(GetTransaction(), "Set lyric");
                previous->ChangeLyricText(GetTransaction(), line, previous->GetLyric(line).GetText(),
                                          CLyricSyllable::kSpace);
            }
            m_textEditor->SetModified();
            MoveLyricEdit(previous, line, true);
            return true;
        }
    }
    static const std::pair<int, EditKey> kKeys[]{
        {Qt::Key_Backspace, EditKey::Backspace},
        {Qt::Key_Return, EditKey::Enter},
        {Qt::Key_Enter, EditKey::Enter},
        {Qt::Key_PageUp, EditKey::PageUp},
        {Qt::Key_PageDown, EditKey::PageDown},
        {Qt::Key_End, EditKey::End},
        {Qt::Key_Home, EditKey::Home},
        {Qt::Key_Left, EditKey::Left},
        {Qt::Key_Up, EditKey::Up},
        {Qt::Key_Right, EditKey::Right},
        {Qt::Key_Down, EditKey::Down},
        {Qt::Key_Delete, EditKey::Delete},
    };
    for (const auto& [qtKey, editKey] : kKeys) {
        if (qtKey == key) {
            // A syllable has one line.
            if (!(IsLyricKind(m_textKind) && editKey == EditKey::Enter))
                m_textEditor->OnKey(editKey, shift);
            m_view.update();
            return true;
        }
    }
    return false;
}

bool CPagePosition::OnTextChar(char32_t character)
{
    if (!m_textEditor)
        return false;
    const bool separator = character == U' ' || character == U'\t' || character == U'-' || character == U'_';
    if (!IsLyricKind(m_textKind) || !separator) {
        const bool typed = m_textEditor->OnChar(character);
        m_view.update();
        return typed;
    }
    // A separator ends the syllable and goes on to the next note; in an empty syllable a hyphen or an underscore
    // is the syllable itself.
    const int line = m_textKind - kFirstLyricKind;
    const bool empty = m_textEditor->GetLines().front().empty();
    m_textEditor->SetSeparator(static_cast<char>(character == U'\t' ? CLyricSyllable::kSpace : character));
    const bool typedIn = empty && (character == U'-' || character == U'_');
    if (typedIn)
        m_textEditor->OnChar(character);
    if (character != U'\t')
        m_textEditor->SetModified();
    auto* event = m_score.Find<CVerticalEventChunk>(m_textSymbol);
    CVerticalEventChunk* next = event ? event->GetNext() : nullptr;
    if (character == U'_' && !typedIn && next) {
        // An extender over the next note.
        CommitLyric();
        m_textEditor.reset();
        const CUndoGroup group(GetTransaction(), "Set lyric");
        next->ChangeLyricText(GetTransaction(), line, "_", '_');
        next = next->GetNext();
        m_textEditor = std::make_unique<CScoreTextEditor>();
    }
    MoveLyricEdit(next, line, false);
    return true;
}

void CPagePosition::DrawTextEditor(QPainter& painter, bool withCaret) const
{
    if (!m_textEditor)
        return;
    const QRect box = ToQRect(GetTextBox());
    const QFont font = GetTextFont();
    const QFontMetrics metrics(font);
    painter.save();
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(box);
    painter.setFont(font);
    const auto& lines = m_textEditor->GetLines();
    const auto [start, end] = m_textEditor->GetSelection();
    const int top = IsLyricKind(m_textKind) ? m_textAnchor.y - metrics.ascent() : m_textAnchor.y;
    for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
        const QString text = LineText(lines[index]);
        const int left =
            IsLyricKind(m_textKind) ? m_textAnchor.x - metrics.horizontalAdvance(text) / 2 : m_textAnchor.x;
        const int y = top + index * metrics.height();
        if (m_textEditor->HasSelection() && index >= start.line && index <= end.line) {
            const int from = index == start.line ? start.column : 0;
            const int to = index == end.line ? end.column : static_cast<int>(text.size());
            const int x1 = left + metrics.horizontalAdvance(text.left(from));
            const int x2 = left + metrics.horizontalAdvance(text.left(to));
            painter.fillRect(QRect(x1, y, x2 - x1, metrics.height()), QColor(0xAA, 0xAA, 0xAA));
        }
        painter.setPen(Qt::black);
        painter.drawText(QPoint(left, y + metrics.ascent()), text);
        if (withCaret && index == m_textEditor->GetCaret().line) {
            const int x = left + metrics.horizontalAdvance(text.left(m_textEditor->GetCaret().column));
            painter.drawLine(x, y, x, y + metrics.height());
        }
    }
    painter.restore();
}

} // namespace notavio
