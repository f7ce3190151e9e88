#include "ui/dialogs/preferences_dlg.h"

#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "ui/framework/conversions.h"
#include "ui/framework/icons.h"
#include "ui/framework/theme.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWheelEvent>

namespace notavio {
namespace {

constexpr int kEditorWidth = 250;

// Rolling the wheel over a page scrolls it, instead of changing whatever passes under the pointer.
template <class Editor>
class CWheelProof : public Editor {
public:
    CWheelProof() { this->setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (this->hasFocus())
            Editor::wheelEvent(event);
        else
            event->ignore();
    }
};

QWidget* MakeFlagEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    auto* box = new QCheckBox(ToQString(info.label));
    box->setChecked(properties.GetNumber(info.id));
    QObject::connect(box, &QCheckBox::toggled, [&](bool on) { properties.SetNumber(info.id, on); });
    return box;
}

QWidget* MakeNumberEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    QSpinBox* box = new CWheelProof<QSpinBox>;
    box->setRange(info.minimum, info.maximum);
    box->setValue(properties.GetNumber(info.id));
    box->setKeyboardTracking(false);
    QObject::connect(box, &QSpinBox::valueChanged, [&](int value) { properties.SetNumber(info.id, value); });
    return box;
}

QWidget* MakeChoiceEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    QComboBox* box = new CWheelProof<QComboBox>;
    for (const std::string_view choice : info.choices)
        box->addItem(ToQString(choice));
    box->setCurrentIndex(properties.GetNumber(info.id));
    QObject::connect(box, &QComboBox::currentIndexChanged, [&](int index) { properties.SetNumber(info.id, index); });
    return box;
}

QWidget* MakeFaceEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    // A score may name a font that this machine lacks; the name is kept.
    const QString face = ToQString(properties.GetText(info.id));
    QStringList families = QFontDatabase::families();
    if (!families.contains(face))
        families.prepend(face);

    QComboBox* box = new CWheelProof<QComboBox>;
    box->addItems(families);
    box->setCurrentText(face);
    QObject::connect(box, &QComboBox::currentTextChanged,
                     [&](const QString& text) { properties.SetText(info.id, text.toStdString()); });
    return box;
}

QWidget* MakeColorEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    auto* button = new QPushButton(" Change");
    const auto getColor = [&] { return QColor(static_cast<QRgb>(properties.GetNumber(info.id))); };
    const auto showColor = [=] {
        QPixmap swatch(44, 14);
        swatch.fill(GetShade(0.4));
        QPainter(&swatch).fillRect(swatch.rect().adjusted(1, 1, -1, -1), getColor());
        button->setIconSize(swatch.size());
        button->setIcon(swatch);
    };
    showColor();
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [=, &properties, &info] {
        if (const QColor color = QColorDialog::getColor(getColor(), button, ToQString(info.label)); color.isValid())
            properties.SetNumber(info.id, static_cast<int>(color.rgb() & RGB_MASK));
        showColor();
    });
    return button;
}

QWidget* MakeTextEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    auto* edit = new QLineEdit(ToQString(properties.GetText(info.id)));
    QObject::connect(edit, &QLineEdit::textChanged,
                     [&](const QString& text) { properties.SetText(info.id, text.toStdString()); });
    if (info.kind == SettingKind::FilePath) {
        QAction* browse = edit->addAction(LoadIcon("open"), QLineEdit::TrailingPosition);
        QObject::connect(browse, &QAction::triggered, [edit, &info] {
            const QString file = QFileDialog::getOpenFileName(edit, ToQString(info.label), edit->text());
            if (!file.isEmpty())
                edit->setText(file);
        });
    }
    return edit;
}

QWidget* MakeEditor(IPropertiesOwner& properties, const TSettingInfo& info)
{
    switch (info.kind) {
    case SettingKind::Flag: return MakeFlagEditor(properties, info);
    case SettingKind::Number: return MakeNumberEditor(properties, info);
    case SettingKind::Choice: return MakeChoiceEditor(properties, info);
    case SettingKind::Color: return MakeColorEditor(properties, info);
    case SettingKind::Face: return MakeFaceEditor(properties, info);
    default: return MakeTextEditor(properties, info);
    }
}

void AddHeading(QGridLayout& grid, std::string_view text)
{
    auto* heading = new QLabel(ToQString(text));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setContentsMargins(0, grid.count() > 0 ? 14 : 0, 0, 2);
    grid.addWidget(heading, grid.rowCount(), 0, 1, 2);
}

void AddRow(QGridLayout& grid, IPropertiesOwner& properties, const TSettingInfo& info)
{
    const int row = grid.rowCount();
    QWidget* editor = MakeEditor(properties, info);
    editor->setObjectName(QString::number(info.id));
    if (info.kind == SettingKind::Flag)
        return grid.addWidget(editor, row, 0, 1, 2);
    editor->setFixedWidth(info.kind == SettingKind::Color ? kEditorWidth / 2 : kEditorWidth);
    auto* label = new QLabel(ToQString(info.label));
    label->setBuddy(editor);
    grid.addWidget(label, row, 0);
    grid.addWidget(editor, row, 1);
}

} // namespace

CPreferencesDlg::CPreferencesDlg(IPropertiesOwner& properties, SettingOwner owner, QWidget* parent)
    : QDialog(parent), m_properties(properties), m_owner(owner), m_tree(new QTreeWidget), m_grid(new QScrollArea)
{
    setWindowTitle(owner == SettingOwner::Application ? "Preferences" : "Document Preferences");
    resize(760, 520);

    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFixedWidth(170);
    SetThemedStyle(*m_tree, R"(
        QTreeView { background: shade(5); border: none; padding: 10px 8px; outline: 0; }
        QTreeView::item { padding: 7px 6px; border: none; }
        QTreeView::item:hover { background: shade(10); }
        QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); })");
    for (const TSettingInfo& info : GetSettingTable()) {
        const QString page = ToQString(info.place.page);
        if (info.place.owner == owner && !page.isEmpty() && m_tree->findItems(page, Qt::MatchExactly).isEmpty())
            new QTreeWidgetItem(m_tree, {page});
    }
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setWidgetResizable(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::RestoreDefaults);
    buttons->setContentsMargins(20, 8, 16, 14);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &CPreferencesDlg::RestoreDefaults);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_tree, 0, 0, 2, 1);
    layout->addWidget(m_grid, 0, 1);
    layout->addWidget(buttons, 1, 1);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CPreferencesDlg::BuildGrid);
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void CPreferencesDlg::ShowPage(const QString& page)
{
    for (QTreeWidgetItem* item : m_tree->findItems(page, Qt::MatchExactly))
        m_tree->setCurrentItem(item);
}

std::vector<const TSettingInfo*> CPreferencesDlg::GetSettingsOfPage() const
{
    std::vector<const TSettingInfo*> settings;
    const QTreeWidgetItem* page = m_tree->currentItem();
    for (const TSettingInfo& info : GetSettingTable())
        if (page && info.place.owner == m_owner && ToQString(info.place.page) == page->text(0))
            settings.push_back(&info);
    return settings;
}

void CPreferencesDlg::BuildGrid()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(20, 16, 16, 8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    std::string_view group;
    for (const TSettingInfo* info : GetSettingsOfPage()) {
        if (info->place.group != std::exchange(group, info->place.group))
            AddHeading(*grid, group);
        AddRow(*grid, m_properties, *info);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    m_grid->setWidget(page);
}

void CPreferencesDlg::RestoreDefaults()
{
    for (const TSettingInfo* info : GetSettingsOfPage())
        m_properties.ResetValue(info->id);
    BuildGrid();
}

} // namespace notavio
