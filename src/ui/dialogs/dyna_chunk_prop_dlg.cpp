#include "ui/dialogs/dyna_chunk_prop_dlg.h"

#include "ui/dialogs/dialog_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace notavio {
namespace {

QSlider* MakeSlider(const TTwoValueConfig& config, int value)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(config.minimum, config.maximum);
    slider->setValue(value);
    slider->setMinimumWidth(220);
    return slider;
}

QLabel* MakeNumber()
{
    auto* number = new QLabel;
    number->setAlignment(Qt::AlignCenter);
    number->setFrameShape(QFrame::StyledPanel);
    number->setMinimumWidth(40);
    return number;
}

} // namespace

CDynaChunkPropDlg::CDynaChunkPropDlg(const TTwoValueConfig& config, const TTwoValues& values, QWidget* parent)
    : QDialog(parent),
      m_config(config),
      m_first(MakeSlider(config, values.first)),
      m_second(MakeSlider(config, values.second)),
      m_firstNumber(MakeNumber()),
      m_secondNumber(MakeNumber()),
      m_none(new QCheckBox(config.noneText)),
      m_applyToAll(new QCheckBox(config.applyToAllText)),
      m_futureFiles(new QCheckBox("Apply these settings in for all future files?")),
      m_name(new QLineEdit(values.uncommonName))
{
    setWindowTitle(config.title);
    auto* layout = new QVBoxLayout(this);
    auto* sliders = new QGridLayout;
    auto* firstLabel = new QLabel(config.firstLabel);
    auto* secondLabel = new QLabel(config.secondLabel);
    sliders->addWidget(firstLabel, 0, 0);
    sliders->addWidget(m_first, 0, 1);
    sliders->addWidget(m_firstNumber, 0, 2);
    sliders->addWidget(secondLabel, 1, 0);
    sliders->addWidget(m_second, 1, 1);
    sliders->addWidget(m_secondNumber, 1, 2);
    sliders->addWidget(m_none, 2, 1);
    layout->addLayout(sliders);
    auto* nameLabel = new QLabel("Uncommon name:\n (leave empty for default)");
    nameLabel->setBuddy(m_name);
    auto* name = new QHBoxLayout;
    name->addWidget(nameLabel);
    name->addWidget(m_name);
    layout->addLayout(name);
    layout->addWidget(m_applyToAll);
    layout->addWidget(m_futureFiles);
    auto* defaults = new QHBoxLayout;
    QPushButton* back = AddButton(*defaults, "Back to default");
    QPushButton* reset = AddButton(*defaults, "Reset Defaults");
    defaults->addStretch();
    layout->addLayout(defaults);
    AddOkCancel(*this, *layout);

    for (QWidget* widget :
         {static_cast<QWidget*>(firstLabel), static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_firstNumber)})
        widget->setVisible(!config.hideFirst);
    for (QWidget* widget :
         {static_cast<QWidget*>(secondLabel), static_cast<QWidget*>(m_second), static_cast<QWidget*>(m_secondNumber)})
        widget->setVisible(!config.hideSecond);
    m_none->setVisible(!config.hideNone);
    m_none->setChecked(values.none);
    m_applyToAll->setVisible(config.showApplyToAll);
    m_applyToAll->setChecked(config.applyToAll);
    m_futureFiles->setVisible(config.showFutureFiles);
    reset->setVisible(config.showResetDefaults);
    nameLabel->setVisible(config.showUncommonName);
    m_name->setVisible(config.showUncommonName);
    m_second->setEnabled(config.hideNone || !m_none->isChecked());
    ShowNumbers();

    connect(m_first, &QSlider::valueChanged, this, [this] { FollowSlider(false); });
    connect(m_second, &QSlider::valueChanged, this, [this] { FollowSlider(true); });
    connect(m_none, &QCheckBox::toggled, this, [this](bool none) { m_second->setEnabled(!none); });
    connect(back, &QPushButton::clicked, this, [this] { BackToDefault(); });
    connect(reset, &QPushButton::clicked, this, [this] {
        m_config.defaultFirst = m_config.factoryFirst;
        m_config.defaultSecond = m_config.factorySecond;
        m_config.defaultNone = m_config.factoryNone;
        m_resetPressed = true;
    });
}

TTwoValues CDynaChunkPropDlg::GetValues() const
{
    return {m_first->value(), m_second->value(), !m_config.hideNone && m_none->isChecked(), m_name->text().trimmed()};
}

bool CDynaChunkPropDlg::AppliesToAll() const
{
    return m_applyToAll->isChecked();
}

bool CDynaChunkPropDlg::IsForFutureFiles() const
{
    return m_futureFiles->isChecked();
}

// The slider that was not moved follows the other where their order is fixed.
void CDynaChunkPropDlg::FollowSlider(bool secondMoved)
{
    const int first = m_first->value();
    const int second = m_second->value();
    if ((m_config.secondNotAboveFirst && second > first) || (m_config.firstNotAboveSecond && first > second)) {
        QSlider* follower = secondMoved ? m_first : m_second;
        const QSignalBlocker blocker(follower);
        follower->setValue(secondMoved ? second : first);
    }
    ShowNumbers();
}

void CDynaChunkPropDlg::BackToDefault()
{
    const QSignalBlocker firstBlocker(m_first);
    const QSignalBlocker secondBlocker(m_second);
    m_first->setValue(m_config.defaultFirst);
    m_second->setValue(m_config.defaultSecond);
    if (!m_config.hideNone) {
        m_none->setChecked(m_config.defaultNone);
        m_second->setEnabled(!m_config.defaultNone);
    }
    ShowNumbers();
}

void CDynaChunkPropDlg::ShowNumbers()
{
    m_firstNumber->setText(QString::number(m_first->value()));
    m_secondNumber->setText(QString::number(m_second->value()));
}

} // namespace notavio
