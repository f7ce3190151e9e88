#include "app/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace notavio {
namespace {

constexpr int kPatienceMs = 3000;
constexpr int kRetryMs = 20;

// The runtime folder belongs to the user alone, so nobody else can send files to open or pose as the program.
QString GetSocketPath()
{
    const QByteArray display = qgetenv("WAYLAND_DISPLAY") + qgetenv("DISPLAY");
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/notavio-" +
           QString::number(qChecksum(display), 16);
}

} // namespace

CSingleInstance::CSingleInstance() : m_socketPath(GetSocketPath()), m_lock(m_socketPath + ".lock")
{
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { Receive(*socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool CSingleInstance::HandOver(const QStringList& arguments)
{
    // The lock decides between two programs that start together; the loser waits until the winner listens.
    for (const QDeadlineTimer deadline(kPatienceMs); !deadline.hasExpired(); QThread::msleep(kRetryMs)) {
        if (m_lock.tryLock()) {
            QLocalServer::removeServer(m_socketPath);
            m_server.listen(m_socketPath);
            return false;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return false;

        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(kPatienceMs)) {
            QDataStream stream(&socket);
            stream << arguments;
            while (socket.bytesToWrite() > 0)
                if (!socket.waitForBytesWritten(kPatienceMs))
                    return false;
            return true;
        }
    }
    return false;
}

void CSingleInstance::Receive(QLocalSocket& socket)
{
    QDataStream stream(&socket);
    QStringList arguments;
    stream.startTransaction();
    stream >> arguments;
    if (stream.commitTransaction() && m_receiver)
        m_receiver(arguments);
}

QStringList MakePathsAbsolute(QStringList arguments)
{
    for (QString& argument : arguments)
        if (!argument.startsWith('-'))
            argument = QFileInfo(argument).absoluteFilePath();
    return arguments;
}

} // namespace notavio
