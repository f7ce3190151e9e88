// The lists that drop from the arrows beside Undo and Redo: the titles of the steps that can be undone or redone,
// the nearest first. Pointing at a row marks it and all above it; a click undoes or redoes that many steps at once.

#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace notavio {

class CCommandTable;
class CNotavio4Doc;

class CDialogUndoRedo : public QWidget {
public:
    static constexpr int kWidth = 150;
    static constexpr int kMostRows = 15;
    static constexpr int kMostTitles = 1000;

    CDialogUndoRedo(QWidget& owner, bool undo);

    // Fills the list from the document's history and shows it below the button's rectangle, in screen pixels.
    void Open(CNotavio4Doc& document, const QRect& button);
    int GetMarkedCount() const { return m_marked + 1; }
    QListWidget& GetList() const { return *m_list; }
    QLabel& GetText() const { return *m_text; }
    // Marks the rows down to that one.
    void MarkTo(int row);
    void Choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_undo;
    QListWidget* m_list;
    QLabel* m_text;
    CNotavio4Doc* m_document = nullptr;
    int m_marked = 0;
};

// The two arrow buttons of the main tool bar and their commands.
void AddUndoRedoLists(CCommandTable& commands);

} // namespace notavio
