// Stands in for the user in front of modal dialogs, which block the test that opens them.

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace notavio {

inline void ClickButton(QWidget& parent, const QString& label)
{
    for (auto* button : parent.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove('&').trimmed() == label)
            return QTest::mouseClick(button, Qt::LeftButton);
    ADD_FAILURE() << "no button " << label.toStdString();
    parent.close();
}

// Answers the dialogs that it was told to expect, in order. Any other message box fails the test and is closed, and so
// does an expected dialog that never came.
class CDialogUser {
public:
    CDialogUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { LookForDialog(); });
        m_timer.start(2);
    }
    ~CDialogUser() { EXPECT_TRUE(m_expected.empty()) << m_expected.size() << " expected dialog(s) did not open"; }

    template <class Dialog>
    void Expect(std::function<void(Dialog&)> use)
    {
        m_expected.push_back({[](QWidget& widget) { return dynamic_cast<Dialog*>(&widget) != nullptr; },
                              [use](QWidget& widget) { use(static_cast<Dialog&>(widget)); }});
    }

    void ExpectMessage(const QString& partOfText, const QString& button = "OK")
    {
        Expect<QMessageBox>([=](QMessageBox& box) {
            EXPECT_TRUE(box.text().contains(partOfText)) << box.text().toStdString();
            ClickButton(box, button);
        });
    }

    void ExpectFileDialog(const std::filesystem::path& answer)
    {
        Expect<QFileDialog>([=](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            name->setText(answer.c_str());
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    // Every expected dialog has come and gone.
    bool IsDone() const { return m_expected.empty() && !m_inUse; }

private:
    struct TExpected {
        std::function<bool(QWidget&)> matches;
        std::function<void(QWidget&)> use;
    };

    void LookForDialog()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == m_inUse)
            return;
        if (!m_expected.empty() && m_expected.front().matches(*dialog)) {
            // From an event of its own, so that this timer goes on should the answer open another dialog.
            m_inUse = dialog;
            QTimer::singleShot(0, dialog, [dialog, use = m_expected.front().use] { use(*dialog); });
            m_expected.pop_front();
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
            box->reject();
        }
    }

    QTimer m_timer;
    std::deque<TExpected> m_expected;
    QPointer<QWidget> m_inUse;
};

} // namespace notavio
