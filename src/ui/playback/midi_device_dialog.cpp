#include "ui/playback/midi_device_dialog.h"

#include "base/settings/settings.h"
#include "playback/midi_playback.h"
#include "ui/framework/workspace.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

namespace notavio {
namespace {

void Fill(QListWidget& list, const TMidiDeviceList& devices)
{
    const QSignalBlocker blocker(list);
    list.clear();
    for (const std::string& name : devices.names)
        list.addItem(QString::fromStdString(name));
    for (const int index : devices.chosen)
        list.item(index)->setSelected(true);
}

std::set<int> SelectedRows(const QListWidget& list)
{
    std::set<int> rows;
    for (const QListWidgetItem* item : list.selectedItems())
        rows.insert(list.row(item));
    return rows;
}

class CMidiDeviceDialog : public QDialog {
public:
    CMidiDeviceDialog(QWidget* parent, CMidiDeviceManager& devices) : QDialog(parent), m_devices(devices)
    {
        setWindowTitle("Midi devices");
        auto* layout = new QGridLayout(this);
        m_inputs = AddList(*layout, 0, "&Input:");
        m_outputs = AddList(*layout, 1, "&Output:");
        m_modulation->setChecked(AppSettings().Get(setting::kVelocityAsModulation));
        layout->addWidget(m_modulation, 2, 0, 1, 2);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        const QPushButton* refresh = buttons->addButton("Refresh Midi Devices", QDialogButtonBox::ResetRole);
        layout->addWidget(buttons, 3, 0, 1, 2);

        connect(refresh, &QPushButton::clicked, this, &CMidiDeviceDialog::LoadDeviceLists);
        connect(m_outputs, &QListWidget::itemSelectionChanged, this, &CMidiDeviceDialog::KeepMapperAlone);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        LoadDeviceLists();
    }

    void accept() override
    {
        AppSettings().Set(setting::kVelocityAsModulation, m_modulation->isChecked());
        m_devices.Choose(SelectedRows(*m_outputs), SelectedRows(*m_inputs));
        QDialog::accept();
    }

private:
    static QListWidget* AddList(QGridLayout& layout, int column, const QString& title)
    {
        auto* list = new QListWidget;
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* label = new QLabel(title);
        label->setBuddy(list);
        layout.addWidget(label, 0, column);
        layout.addWidget(list, 1, column);
        return list;
    }

    void LoadDeviceLists()
    {
        m_devices.Refresh();
        Fill(*m_inputs, m_devices.GetInputs());
        Fill(*m_outputs, m_devices.GetOutputs());
    }

    // The mapper stands in when nothing is chosen, and is never combined with other outputs.
    void KeepMapperAlone()
    {
        const std::set<int> rows = SelectedRows(*m_outputs);
        if (rows.empty() || (rows.size() > 1 && rows.contains(kMapperPort)))
            m_outputs->setCurrentRow(kMapperPort, QItemSelectionModel::ClearAndSelect);
    }

    CMidiDeviceManager& m_devices;
    QListWidget* m_inputs = nullptr;
    QListWidget* m_outputs = nullptr;
    QCheckBox* m_modulation = new QCheckBox("Use Mod Wheel Controller for Velocity");
};

} // namespace

void ShowMidiDeviceDialog(CWorkspace& workspace)
{
    // Looking at the devices afresh can renumber the ports that the music is playing on.
    GetMidiPlayback()->Stop();
    CMidiDeviceDialog(&workspace.Window(), GetMidiPlayback()->GetDevices()).exec();
}

} // namespace notavio
