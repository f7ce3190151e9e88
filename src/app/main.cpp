#include "app/notavio4_app.h"
#include "app/single_instance.h"
#include "ui/framework/messages.h"

#include <QApplication>

namespace {

// Shows a failure that escapes from the handling of an event, so that the user can still save.
class CGuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception&) {
            const auto report = [failure = std::current_exception()] {
                // A fault in painting would repeat itself behind its own message.
                static bool reporting = false;
                if (std::exchange(reporting, true))
                    return;
                notavio::ShowFailureOf([&] { std::rethrow_exception(failure); });
                reporting = false;
            };
            QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
            return false;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace notavio;

    const CGuardedApplication application(argc, argv);
    const QStringList arguments = MakePathsAbsolute(QApplication::arguments().mid(1));
    CSingleInstance instance;
    if (instance.HandOver(arguments))
        return 0;

    CNotavio4App app;
    instance.SetReceiver([&app](const QStringList& handedOver) { app.OnSecondStart(handedOver); });
    app.Start(arguments);
    return QApplication::exec();
}
