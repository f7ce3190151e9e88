#include "ui/framework/messages.h"

#include "ui/framework/conversions.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>

#include <mutex>

namespace notavio {
namespace {

class CWindowPrompts : public IPrompts {
public:
    void ShowMessage(Severity severity, const std::string& text) override
    {
        const auto icon = severity == Severity::Error     ? QMessageBox::Critical
                          : severity == Severity::Warning ? QMessageBox::Warning
                                                          : QMessageBox::Information;
        RunOnMainThread([&] { ShowMessageBox(ToQString(text), icon); });
    }

    bool Ask(const TQuestion& question) override
    {
        bool goOn = false;
        RunOnMainThread([&] {
            CCheckedMessageBox box(ToQString(question.text), {}, false, QMessageBox::Question);
            if (!question.title.empty())
                box.setWindowTitle(ToQString(question.title));
            goOn = box.ShowButtons({ToQString(question.goOnLabel), ToQString(question.declineLabel)}) == 0;
        });
        return goOn;
    }
};

} // namespace

QWidget* GetDialogParent()
{
    if (QWidget* dialog = QApplication::activeModalWidget())
        return dialog;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

QMessageBox::StandardButton ShowMessageBox(const QString& text, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons)
{
    return static_cast<QMessageBox::StandardButton>(CCheckedMessageBox(text, {}, false, icon, buttons).exec());
}

bool ReportFailure(const CStatus& status)
{
    if (!status && !status.Error().cancelled)
        ShowMessageBox(ToQString(status.Error().message), QMessageBox::Critical);
    return static_cast<bool>(status);
}

void ShowFailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::bad_alloc&) {
        ShowMessageBox("There is not enough memory for this.", QMessageBox::Critical);
    } catch (const std::exception& exception) {
        ShowMessageBox("The operation failed: " + QString::fromUtf8(exception.what()), QMessageBox::Critical);
    }
}

void RunOnMainThread(const std::function<void()>& function)
{
    if (QThread::currentThread() == qApp->thread())
        return function();
    static std::mutex turn;
    const std::lock_guard lock(turn);
    QMetaObject::invokeMethod(
        qApp, [&] { ShowFailureOf(function); }, Qt::BlockingQueuedConnection);
}

IPrompts& WindowPrompts()
{
    static CWindowPrompts prompts;
    return prompts;
}

CCheckedMessageBox::CCheckedMessageBox(const QString& text, const QString& checkBoxText, bool checked, Icon icon,
                                       StandardButtons buttons)
    : QMessageBox(icon, "Notavio", text, buttons, GetDialogParent())
{
    setTextFormat(Qt::PlainText);
    if (checkBoxText.isEmpty())
        return;
    setCheckBox(new QCheckBox(checkBoxText, this));
    checkBox()->setChecked(checked);
}

bool CCheckedMessageBox::IsChecked() const
{
    return checkBox() && checkBox()->isChecked();
}

int CCheckedMessageBox::ShowButtons(const QStringList& labels)
{
    QList<QAbstractButton*> buttons;
    for (const QString& label : labels)
        buttons.append(addButton(label, buttons.size() + 1 == labels.size() ? RejectRole : AcceptRole));
    setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    setEscapeButton(buttons.last());
    exec();
    return static_cast<int>(buttons.indexOf(clickedButton() ? clickedButton() : buttons.last()));
}

QMessageBox::StandardButton CheckedMessageBox(const QString& text, const QString& checkBoxText, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons, bool& checked)
{
    CCheckedMessageBox box(text, checkBoxText, checked, icon, buttons);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    checked = box.IsChecked();
    return answer;
}

} // namespace notavio
