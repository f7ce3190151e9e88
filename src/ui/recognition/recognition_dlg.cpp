#include "ui/recognition/recognition_dlg.h"

#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "images/gear.h"
#include "images/page_file.h"
#include "images/tiff_file.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/recognition/preview_wnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <ranges>

namespace notavio {
namespace {

constexpr int kPreviewTab = 0;
constexpr int kOptionsTab = 1;
constexpr const char* kPartPrefix = "PART: ";
constexpr const char* kCompressedBitmap = "Cannot open image. Notavio does not support compressed bitmap files.";
constexpr const char* kFretboardChoices[] = {"10", "8", "6", "5", "4"};

// Each time the dialog opens, offset voices start as joined within an eighth of a note head.
constexpr auto kJoinOffsetVoicesOnOpening = setting::JoinOffsetVoices::EighthOfHead;

QComboBox* MakeChoices(TSetting<int> setting)
{
    auto* box = new QComboBox;
    for (std::string_view choice : GetSettingInfo(setting.id).choices)
        box->addItem(ToQString(choice));
    return box;
}

template <class Choice>
QComboBox* MakeChoices(TSetting<Choice> setting)
{
    return MakeChoices(TSetting<int>{setting.id});
}

QCheckBox* MakeCheckBox(int settingId)
{
    return new QCheckBox(ToQString(GetSettingInfo(settingId).label));
}

// The name of a part made from pages: the text of its first row without the extension.
std::string ProposePartName(const QString& rowText)
{
    const qsizetype dot = rowText.lastIndexOf('.');
    return (dot > 0 ? rowText.left(dot) : rowText).toStdString();
}

// Compares runs of digits by their value and the rest by letter, ignoring case.
bool IsNaturallyBefore(const QString& first, const QString& second)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < first.size() && j < second.size()) {
        if (first[i].isDigit() && second[j].isDigit()) {
            const qsizetype startI = i;
            const qsizetype startJ = j;
            while (i < first.size() && first[i].isDigit())
                ++i;
            while (j < second.size() && second[j].isDigit())
                ++j;
            const qulonglong a = first.mid(startI, i - startI).toULongLong();
            const qulonglong b = second.mid(startJ, j - startJ).toULongLong();
            if (a != b)
                return a < b;
            continue;
        }
        const QChar a = first[i++].toLower();
        const QChar b = second[j++].toLower();
        if (a != b)
            return a < b;
    }
    return first.size() - i < second.size() - j;
}

} // namespace

QString CRecognitionDlg::TRow::Text() const
{
    if (IsPart())
        return kPartPrefix + ToQString(partName);
    const QString name = PathToQString(path.filename());
    return pageCount > 1 ? name + QString::asprintf(" p %2d", pageNumber) : name;
}

CRecognitionDlg::CRecognitionDlg(QWidget* parent)
    : QDialog(parent), m_list(new QListWidget), m_tabs(new QTabWidget), m_preview(new CPreviewWnd)
{
    setWindowTitle("Begin Recognition");
    setAcceptDrops(true);

    m_tabs->addTab(m_preview, "Preview");
    m_tabs->addTab(MakeOptionsPage(), "Options");
    m_tabs->setCurrentIndex(kOptionsTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ShowPreview(); });

    auto* buttons = new QDialogButtonBox;
    m_begin = buttons->addButton("&Begin Recognition", QDialogButtonBox::AcceptRole);
    m_begin->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRecognitionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRecognitionDlg::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(MakeListPage(), 3);
    columns->addWidget(m_tabs, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    ExchangeOptions(false);
    UpdateButtons();
    m_list->setFocus();
}

QWidget* CRecognitionDlg::MakeListPage()
{
    const auto addButton = [this](QVBoxLayout& column, const QString& text, void (CRecognitionDlg::*action)()) {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false); // Enter begins the recognition, whichever button has the focus.
        button->setMinimumWidth(button->sizeHint().width());
        connect(button, &QPushButton::clicked, this, action);
        column.addWidget(button);
        return button;
    };
    auto* column = new QVBoxLayout;
    addButton(*column, "&Add Files to List...", &CRecognitionDlg::AddFiles);
    m_remove = addButton(*column, "&Remove Files from List", &CRecognitionDlg::RemoveFiles);
    m_moveUp = addButton(*column, "Move &Up", &CRecognitionDlg::MoveUp);
    m_moveDown = addButton(*column, "Move &Down", &CRecognitionDlg::MoveDown);
    m_saveAs = addButton(*column, "&Save As...", &CRecognitionDlg::SaveAs);
    m_group = addButton(*column, "&Group to Score-Part...", &CRecognitionDlg::GroupToPart);
    column->addStretch();

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumWidth(260);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_tabs->currentIndex() == kPreviewTab)
            ShowPreview();
        UpdateButtons();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        m_tabs->setCurrentIndex(kPreviewTab);
        ShowPreview();
    });

    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(column);
    return page;
}

QWidget* CRecognitionDlg::MakeOptionsPage()
{
    m_text = MakeCheckBox(setting::kRecognizeText.id);
    m_lyricsOutsideSystems = MakeCheckBox(setting::kRecognizeLyricsOutsideSystems.id);
    m_dictionary = MakeChoices(setting::kDictionary);
    m_tuplets = MakeCheckBox(setting::kRecognizeTuplets.id);
    m_limitToTriplets = MakeCheckBox(setting::kLimitToTriplets.id);
    m_pedals = MakeCheckBox(setting::kRecognizePedals.id);
    m_bowings = MakeCheckBox(setting::kRecognizeBowings.id);
    m_heavyBeams = MakeCheckBox(setting::kHeavyBeams.id);
    m_hymnalFonts = MakeCheckBox(setting::kHymnalFonts.id);
    m_ossias = MakeCheckBox(setting::kRecognizeOssias.id);
    m_tablature = MakeCheckBox(setting::kRecognizeTablatureAndPercussion.id);
    m_joinOffsetVoices = MakeChoices(setting::kJoinOffsetVoices);
    m_partLinking = MakeChoices(setting::kPartLinking);
    m_fretboardLabel = new QLabel(ToQString(GetSettingInfo(setting::kFretboardStrings.id).label));
    m_fretboardStrings = new QComboBox;
    for (const char* strings : kFretboardChoices)
        m_fretboardStrings->addItem(strings);
    m_tablature->setText("Recognize tablature and percussion staff lines");
    m_tablature->setToolTip(m_tablature->text());
    connect(m_text, &QCheckBox::toggled, this, &CRecognitionDlg::UpdateButtons);
    connect(m_tuplets, &QCheckBox::toggled, this, &CRecognitionDlg::UpdateButtons);

    auto* indented = [] {
        auto* margins = new QVBoxLayout;
        margins->setContentsMargins(24, 0, 0, 0);
        return margins;
    }();
    indented->addWidget(m_lyricsOutsideSystems);
    indented->addWidget(m_dictionary);

    auto* symbols = new QVBoxLayout;
    symbols->addWidget(m_text);
    symbols->addLayout(indented);
    symbols->addWidget(m_tuplets);
    auto* triplets = new QHBoxLayout;
    triplets->setContentsMargins(24, 0, 0, 0);
    triplets->addWidget(m_limitToTriplets);
    symbols->addLayout(triplets);
    for (QCheckBox* box : {m_pedals, m_bowings, m_heavyBeams, m_hymnalFonts, m_ossias, m_tablature})
        symbols->addWidget(box);

    auto* choices = new QFormLayout;
    choices->addRow(ToQString(GetSettingInfo(setting::kJoinOffsetVoices.id).label), m_joinOffsetVoices);
    choices->addRow(ToQString(GetSettingInfo(setting::kPartLinking.id).label), m_partLinking);
    choices->addRow(m_fretboardLabel, m_fretboardStrings);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(symbols);
    layout->addSpacing(8);
    layout->addLayout(choices);
    layout->addStretch();
    return page;
}

void CRecognitionDlg::ExchangeOptions(bool save)
{
    IPropertiesOwner& settings = AppSettings();
    const std::pair<QCheckBox*, TSetting<bool>> flags[] = {
        {m_text, setting::kRecognizeText},       {m_lyricsOutsideSystems, setting::kRecognizeLyricsOutsideSystems},
        {m_tuplets, setting::kRecognizeTuplets}, {m_limitToTriplets, setting::kLimitToTriplets},
        {m_pedals, setting::kRecognizePedals},   {m_bowings, setting::kRecognizeBowings},
        {m_heavyBeams, setting::kHeavyBeams},    {m_hymnalFonts, setting::kHymnalFonts},
        {m_ossias, setting::kRecognizeOssias},   {m_tablature, setting::kRecognizeTablatureAndPercussion},
    };
    const std::pair<QComboBox*, int> choices[] = {
        {m_dictionary, setting::kDictionary.id},
        {m_joinOffsetVoices, setting::kJoinOffsetVoices.id},
        {m_partLinking, setting::kPartLinking.id},
    };
    if (save) {
        for (const auto& [box, flag] : flags)
            settings.Set(flag, box->isChecked());
        for (const auto& [box, id] : choices)
            settings.SetNumber(id, box->currentIndex());
        if (settings.Get(setting::kFretboardStrings) > 0)
            settings.Set(setting::kFretboardStrings, m_fretboardStrings->currentText().trimmed().toInt());
        return;
    }

    for (const auto& [box, flag] : flags)
        box->setChecked(settings.Get(flag));
    for (const auto& [box, id] : choices)
        box->setCurrentIndex(settings.GetNumber(id));
    // Hymnal fonts and heavy beams are the exception on a page, and are asked for anew each time.
    m_hymnalFonts->setChecked(false);
    m_heavyBeams->setChecked(false);
    m_joinOffsetVoices->setCurrentIndex(static_cast<int>(kJoinOffsetVoicesOnOpening));
    const int strings = settings.Get(setting::kFretboardStrings);
    m_fretboardStrings->setCurrentIndex(std::max(0, m_fretboardStrings->findText(QString::number(strings))));
    m_fretboardLabel->setEnabled(strings > 0);
    m_fretboardStrings->setEnabled(strings > 0);
}

int CRecognitionDlg::AddFile(const std::filesystem::path& path)
{
    const CResult<int> pageCount = GetImageFilePageCount(path);
    if (!pageCount) {
        // A compressed bitmap has a message of its own; anything else is a format that we cannot read.
        const std::string& reason = pageCount.Error().message;
        const QString text = reason.find(kCompressedBitmap) != std::string::npos
                                 ? kCompressedBitmap
                                 : "It appears you are trying to recognize an image in unsupported format.\n"
                                   "Please convert the image to grayscale TIFF and try again.";
        QMessageBox box(QMessageBox::Warning, PathToQString(path), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 0;
    }
    for (int number = 1; number <= *pageCount; ++number) {
        TRow row{.path = path, .pageNumber = number, .pageCount = *pageCount};
        const int place = FindSortedPlace(row);
        InsertRow(place, std::move(row));
    }
    UpdateButtons();
    return *pageCount;
}

// New rows go where their text sorts, numbers by their value: page 11 before page 100.
int CRecognitionDlg::FindSortedPlace(const TRow& row) const
{
    const QString text = row.Text();
    const auto later =
        std::ranges::find_if(m_rows, [&](const TRow& other) { return IsNaturallyBefore(text, other.Text()); });
    return static_cast<int>(later - m_rows.begin());
}

void CRecognitionDlg::InsertRow(int index, TRow row)
{
    m_list->insertItem(index, row.Text());
    m_rows.insert(m_rows.begin() + index, std::move(row));
}

QStringList CRecognitionDlg::GetRowTexts() const
{
    QStringList texts;
    for (const TRow& row : m_rows)
        texts.append(row.Text());
    return texts;
}

void CRecognitionDlg::SelectRows(const std::vector<int>& rows)
{
    m_list->clearSelection();
    for (int row : rows)
        m_list->item(row)->setSelected(true);
    if (!rows.empty())
        m_list->setCurrentRow(rows.front(), QItemSelectionModel::Current);
}

std::vector<int> CRecognitionDlg::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void CRecognitionDlg::AddFiles()
{
    const QString folder = ToQString(AppSettings().Get(setting::kRecognitionFolder));
    const QStringList files = QFileDialog::getOpenFileNames(this, "Add Files to List", folder,
                                                            "Image Files (*.tif *.tiff *.pdf *.bmp);;All files (*)");
    for (const QString& file : files)
        AddFile(ToPath(file));
    if (!files.isEmpty())
        AppSettings().Set(setting::kRecognitionFolder, ToPath(QFileInfo(files.front()).absolutePath()).string());
}

void CRecognitionDlg::RemoveFiles()
{
    const std::vector<int> selected = GetSelectedRows();
    if (selected.empty())
        return;
    for (int row : std::views::reverse(selected)) {
        delete m_list->takeItem(row);
        m_rows.erase(m_rows.begin() + row);
    }
    if (!m_rows.empty())
        SelectRows({std::min(selected.front(), m_list->count() - 1)});
    UpdateButtons();
}

void CRecognitionDlg::SwapRows(int first, int second)
{
    std::swap(m_rows[first], m_rows[second]);
    m_list->item(first)->setText(m_rows[first].Text());
    m_list->item(second)->setText(m_rows[second].Text());
}

void CRecognitionDlg::MoveUp()
{
    std::vector<int> selected = GetSelectedRows();
    if (selected.empty() || selected.front() == 0)
        return;
    for (int& row : selected)
        SwapRows(row - 1, row), --row;
    SelectRows(selected);
}

void CRecognitionDlg::MoveDown()
{
    std::vector<int> selected = GetSelectedRows();
    if (selected.empty() || selected.back() == m_list->count() - 1)
        return;
    for (int& row : std::views::reverse(selected))
        SwapRows(row, row + 1), ++row;
    SelectRows(selected);
}

void CRecognitionDlg::GroupToPart()
{
    const std::vector<int> selected = GetSelectedRows();
    if (GetSelectionKinds() != PageRows)
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(this, "Part Name", "Name of the score part:", QLineEdit::Normal,
                                               ToQString(ProposePartName(m_rows[selected.front()].Text())), &accepted)
                             .trimmed();
    if (!accepted || name.isEmpty())
        return;

    TRow part{.partName = name.toStdString()};
    for (int row : selected)
        part.pages.push_back(m_rows[row]);
    for (int row : std::views::reverse(selected)) {
        delete m_list->takeItem(row);
        m_rows.erase(m_rows.begin() + row);
    }
    InsertRow(selected.front(), std::move(part));
    SelectRows({selected.front()});
    UpdateButtons();
}

void CRecognitionDlg::SaveAs()
{
    if (m_rows.empty())
        return;
    QString filter;
    const QString uncompressed = "Uncompressed TIFF (*.tif)";
    const QString group4 = "CCITT Group 4 TIFF (*.tif)";
    QString file =
        QFileDialog::getSaveFileName(this, "Save As", ToQString(AppSettings().Get(setting::kRecognitionFolder)),
                                     uncompressed + ";;" + group4, &filter);
    if (file.isEmpty())
        return;
    if (!file.endsWith(".tif", Qt::CaseInsensitive) && !file.endsWith(".tiff", Qt::CaseInsensitive))
        file += ".tif";

    std::vector<const TRow*> pages;
    for (const TRow& row : m_rows) {
        if (!row.IsPart())
            pages.push_back(&row);
        for (const TRow& page : row.pages)
            pages.push_back(&page);
    }
    const auto loadPage = [&](int index) -> CResult<DibImage> {
        CGear holder;
        if (const CStatus loaded = holder.LoadPage(pages[index]->path, pages[index]->pageNumber); !loaded)
            return loaded.Error();
        return holder.ToDibImage();
    };
    const std::filesystem::path target = ToPath(file);
    const auto compression = filter == group4 ? TiffCompression::Group4 : TiffCompression::None;
    if (!ReportFailure(SaveTiff(target, compression, static_cast<int>(pages.size()), loadPage)))
        return;

    // The list now shows the pages of the new file; parts do not survive.
    m_list->clear();
    m_rows.clear();
    AddFile(target);
}

CRecognitionDlg::RowKinds CRecognitionDlg::KindsOf(const std::vector<const TRow*>& rows)
{
    int kinds = NoRows;
    for (const TRow* row : rows)
        kinds |= row->IsPart() ? PartRows : PageRows;
    return static_cast<RowKinds>(kinds);
}

CRecognitionDlg::RowKinds CRecognitionDlg::GetSelectionKinds() const
{
    std::vector<const TRow*> rows;
    for (int row : GetSelectedRows())
        rows.push_back(&m_rows[row]);
    return KindsOf(rows);
}

CRecognitionDlg::RowKinds CRecognitionDlg::GetListKinds() const
{
    std::vector<const TRow*> rows;
    for (const TRow& row : m_rows)
        rows.push_back(&row);
    return KindsOf(rows);
}

void CRecognitionDlg::UpdateButtons()
{
    const std::vector<int> selected = GetSelectedRows();
    const RowKinds all = GetListKinds();
    m_remove->setEnabled(!selected.empty());
    m_moveUp->setEnabled(!selected.empty() && selected.front() >= 1);
    m_moveDown->setEnabled(!selected.empty() && selected.back() < m_list->count() - 1);
    m_saveAs->setEnabled(!m_rows.empty());
    m_group->setEnabled(GetSelectionKinds() == PageRows);
    m_begin->setEnabled(all == PartRows || all == PageRows);
    m_lyricsOutsideSystems->setEnabled(m_text->isChecked());
    m_dictionary->setEnabled(m_text->isChecked());
    m_limitToTriplets->setEnabled(m_tuplets->isChecked());
}

void CRecognitionDlg::ShowPreview()
{
    const int current = m_list->currentRow();
    if (m_tabs->currentIndex() != kPreviewTab)
        return;
    if (current < 0 || m_rows[current].IsPart())
        m_preview->Clear();
    else
        m_preview->ShowPageFile(m_rows[current].path, m_rows[current].pageNumber);
}

void CRecognitionDlg::accept()
{
    const RowKinds kinds = GetListKinds();
    if (kinds != PartRows && kinds != PageRows) {
        UpdateButtons();
        return;
    }
    m_result = {};
    if (kinds == PageRows)
        m_result.BeginPart(ProposePartName(m_rows.front().Text()));
    for (const TRow& row : m_rows) {
        if (row.IsPart())
            m_result.BeginPart(row.partName);
        if (!row.IsPart())
            m_result.AddPage(row.path, row.pageNumber);
        for (const TRow& page : row.pages)
            m_result.AddPage(page.path, page.pageNumber);
    }
    ExchangeOptions(true);
    QDialog::accept();
}

void CRecognitionDlg::reject()
{
    ExchangeOptions(true);
    QDialog::reject();
}

void CRecognitionDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CRecognitionDlg::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            AddFile(ToPath(url.toLocalFile()));
}

} // namespace notavio
