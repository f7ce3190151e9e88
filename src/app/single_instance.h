// Lets only one program run for each user and display: a second start hands its command line to the first.

#pragma once

#include <QLocalServer>
#include <QLockFile>

#include <functional>

namespace notavio {

class CSingleInstance {
public:
    using Receiver = std::function<void(const QStringList& arguments)>;

    CSingleInstance();

    // True when a running program has taken the arguments. Otherwise this one listens from now on.
    bool HandOver(const QStringList& arguments);

    void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }

private:
    void Receive(QLocalSocket& socket);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    Receiver m_receiver;
};

// The running program has another working folder than the one that was just started.
QStringList MakePathsAbsolute(QStringList arguments);

} // namespace notavio
