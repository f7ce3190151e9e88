// Messages and questions. Texts are shown as they are, never as markup, since they quote file names.

#pragma once

#include "base/prompts.h"
#include "base/result.h"

#include <QMessageBox>

#include <functional>

namespace notavio {

// The modal dialog that is open, else the main window.
QWidget* GetDialogParent();

QMessageBox::StandardButton ShowMessageBox(const QString& text, QMessageBox::Icon icon = QMessageBox::Information,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Shows an error, unless the user cancelled. Returns whether all went well.
bool ReportFailure(const CStatus& status);

// Runs an action and shows any exception that it throws.
void ShowFailureOf(const std::function<void()>& action);

// From any thread: runs a function, such as a dialog, on the window's thread and returns when it is done. Workers
// take turns, so that the user sees one question at a time.
void RunOnMainThread(const std::function<void()>& function);

// Message boxes for the layers below; any thread may use them.
IPrompts& WindowPrompts();

// A message box with a check box such as "Do not display this dialog box in the future".
class CCheckedMessageBox : public QMessageBox {
public:
    CCheckedMessageBox(const QString& text, const QString& checkBoxText, bool checked, Icon icon = Information,
                       StandardButtons buttons = NoButton);

    bool IsChecked() const;

    // Shows the box with buttons of its own and returns the index of the one pressed. Esc presses the last.
    int ShowButtons(const QStringList& labels);
};

QMessageBox::StandardButton CheckedMessageBox(const QString& text, const QString& checkBoxText, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons, bool& checked);

} // namespace notavio
