// Runs tests that need Qt: without a display unless QT_QPA_PLATFORM names one, and away from the user's own
// settings and folders.

#include "tests/support/files.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const notavio::CTempFolder home;
    qputenv("HOME", home.Path().c_str());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.Path().c_str());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The offscreen platform warns of every window hint that it cannot pass on.
    static const QtMessageHandler print =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith("This plugin does not support"))
                print(type, context, text);
        });

    testing::InitGoogleTest(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
