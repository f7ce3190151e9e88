#include "ui/dialogs/chord_choice_dlg.h"

#include "model/libraries/guch_library.h"
#include "ui/framework/conversions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace notavio {

std::optional<CGuitarChordDef> ChooseChord(const CGuchLibrary& library, const CGuitarChordDef& renamed, QWidget* parent)
{
    std::vector<const CGuitarChordDef*> candidates;
    for (const CGuitarChordDef& chord : library.GetChords())
        if (chord.root.GetPitchClass() == renamed.root.GetPitchClass())
            candidates.push_back(&chord);
    if (candidates.empty())
        return {};

    QDialog dialog(parent);
    dialog.setWindowTitle("New Chord Symbol");
    auto* list = new QListWidget;
    for (const CGuitarChordDef* chord : candidates)
        list->addItem(ToQString(chord->FormatName(false)));
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString("The chord library has no %1.\nChoose the chord to write instead:")
                                     .arg(ToQString(renamed.FormatName(false)))));
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return {};
    return *candidates[static_cast<std::size_t>(list->currentRow())];
}

} // namespace notavio
