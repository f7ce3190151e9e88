// "Begin Recognition": the user gathers the pages to recognise, puts them in order, may group them into score parts,
// looks at each, and chooses what the recogniser should look for. The options are kept between runs.

#pragma once

#include "recognition/run/recog_list.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace notavio {

class CPreviewWnd;

class CRecognitionDlg : public QDialog {
public:
    explicit CRecognitionDlg(QWidget* parent);

    // Adds a row for each page of the file; returns how many, after telling the user why there are none.
    int AddFile(const std::filesystem::path& path);

    // After the dialog has been accepted: the pages in the order of the list, each group a score part of its own.
    const CRecogList& GetPages() const { return m_result; }

    // The text of each row, for tests.
    QStringList GetRowTexts() const;
    void SelectRows(const std::vector<int>& rows);

    void AddFiles();
    void RemoveFiles();
    void MoveUp();
    void MoveDown();
    void SaveAs();
    void GroupToPart();

    void accept() override;
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A page of a file, or a score part that holds pages.
    struct TRow {
        std::filesystem::path path;
        int pageNumber = 1;
        int pageCount = 1;
        std::string partName;
        std::vector<TRow> pages; // Of a part.

        bool IsPart() const { return !partName.empty(); }
        QString Text() const;
    };
    enum RowKinds { NoRows = 0, PartRows = 1, PageRows = 2, MixedRows = 3 };

    QWidget* MakeListPage();
    QWidget* MakeOptionsPage();
    void InsertRow(int index, TRow row);
    int FindSortedPlace(const TRow& row) const;
    void SwapRows(int first, int second);
    std::vector<int> GetSelectedRows() const;
    static RowKinds KindsOf(const std::vector<const TRow*>& rows);
    RowKinds GetSelectionKinds() const;
    RowKinds GetListKinds() const;
    void UpdateButtons();
    void ShowPreview();
    void ExchangeOptions(bool save);

    std::vector<TRow> m_rows; // In the order of the list's rows.
    CRecogList m_result;

    QListWidget* m_list;
    QTabWidget* m_tabs;
    CPreviewWnd* m_preview;
    QPushButton* m_remove;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
    QPushButton* m_saveAs;
    QPushButton* m_group;
    QPushButton* m_begin;

    QCheckBox* m_text;
    QCheckBox* m_lyricsOutsideSystems;
    QComboBox* m_dictionary;
    QCheckBox* m_tuplets;
    QCheckBox* m_limitToTriplets;
    QCheckBox* m_pedals;
    QCheckBox* m_bowings;
    QCheckBox* m_heavyBeams;
    QCheckBox* m_hymnalFonts;
    QCheckBox* m_ossias;
    QCheckBox* m_tablature;
    QComboBox* m_joinOffsetVoices;
    QComboBox* m_partLinking;
    QLabel* m_fretboardLabel;
    QComboBox* m_fretboardStrings;
};

} // namespace notavio
