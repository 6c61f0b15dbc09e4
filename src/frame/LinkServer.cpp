#include "frame/LinkServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

// True when the process at the other end of the socket runs as this user. Both ends ask: the
// server serves only its own user, and a request goes only to its own user's server.
bool PeerIsThisUser(const QLocalSocket* socket) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == getuid();
}

// True when path is a folder itself (not a link to one) that belongs to this user and that no
// one else may read, write or enter.
bool IsPrivateFolder(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

// The folder of this user's socket in the shared temporary folder, made for the user alone;
// empty when a folder of that name is there but is not this user's private folder (another
// user may have made it first).
QString PrivateSocketFolder() {
    // Not "tabulon-<uid>": older releases left a socket of that name in the temporary folder.
    const QString folder = QDir::tempPath() + QStringLiteral("/tabulon-link-%1").arg(getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder) ? folder : QString();
}

}  // namespace

LinkServer::LinkServer(const QString& name, Handler handler, QObject* parent)
    : QObject(parent), name_(name), handler_(std::move(handler)) {}

LinkServer::~LinkServer() {
    if (server_ != nullptr) server_->close();
}

bool LinkServer::IsListening() const {
    return server_ != nullptr && server_->isListening();
}

bool LinkServer::Listen() {
    if (IsListening()) return true;
    if (name_.isEmpty()) return false;
    {
        // A live server keeps its name; a socket left by a program that ended is taken over.
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(200)) return false;
    }
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &LinkServer::Accept);
    return true;
}

void LinkServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
    }
}

void LinkServer::Read(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(kMaxRequestBytes + 2);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        socket->write("OK\n");
        socket->flush();
        const QString request = QString::fromUtf8(line);
        QTimer::singleShot(0, this, [this, request] {
            if (handler_) handler_(request);
        });
    }
    if (socket->bytesAvailable() > kMaxRequestBytes) socket->abort();
}

QString LinkServer::DefaultName() {
    const QString forced = qEnvironmentVariable("TABULON_LINK_SOCKET");
    if (!forced.isEmpty()) return forced;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return runtime + QStringLiteral("/tabulon.socket");
    const QString folder = PrivateSocketFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tabulon.socket");
}

bool LinkServer::Send(const QString& name, const QStringList& requests, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return std::max<int>(1, timeoutMs - static_cast<int>(clock.elapsed())); };
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(left())) return false;
    // A socket of that name that another user made gets no file name.
    if (!PeerIsThisUser(&socket)) return false;
    for (const QString& request : requests) {
        socket.write(request.toUtf8() + '\n');
    }
    if (!socket.waitForBytesWritten(left()) && socket.bytesToWrite() > 0) return false;
    qsizetype answers = 0;
    while (answers < requests.size()) {
        while (socket.canReadLine() && answers < requests.size()) {
            socket.readLine();
            ++answers;
        }
        if (answers == requests.size()) break;
        if (clock.elapsed() >= timeoutMs || !socket.waitForReadyRead(left())) return false;
    }
    socket.disconnectFromServer();
    return true;
}

QString LinkServer::OpenRequest(const QString& path) {
    return QStringLiteral("[open(%1)]").arg(QFileInfo(path).absoluteFilePath());
}
