#include "ui/view/palettes/custom_value_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace notavio {
namespace {

constexpr int kMostRestBars = 127;
constexpr int kLargestFigure = 64;

struct TField {
    const char* label;
    int* value;
    int maximum;
};

// Spin boxes refuse anything outside their range, so what OK stores is always valid.
bool AskValues(QWidget* parent, const char* title, std::initializer_list<TField> fields)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    std::vector<QSpinBox*> boxes;
    for (const TField& field : fields) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(1, field.maximum);
        box->setValue(std::clamp(*field.value, 1, field.maximum));
        box->setObjectName(QString(field.label).remove('&').remove(':').trimmed().toLower());
        form->addRow(field.label, box);
        boxes.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    auto box = boxes.begin();
    for (const TField& field : fields)
        *field.value = (*box++)->value();
    return true;
}

} // namespace

bool AskMultiRestCount(QWidget* parent, TCustomToolValues& values)
{
    return AskValues(parent, "Multiple-measure Rest", {{"Measure &Count:", &values.restCount, kMostRestBars}});
}

bool AskCustomTimeSignature(QWidget* parent, TCustomToolValues& values)
{
    return AskValues(
        parent, "Time Signature",
        {{"&Numerator:", &values.numerator, kLargestFigure}, {"&Denominator:", &values.denominator, kLargestFigure}});
}

bool AskCustomRhythmicGroup(QWidget* parent, TCustomToolValues& values)
{
    return AskValues(
        parent, "Rhythmic Groups",
        {{"&Divisions", &values.tupletDivisions, kLargestFigure}, {"&Value", &values.tupletValue, kLargestFigure}});
}

} // namespace notavio
