#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <thread>

#include "frame/LinkServer.h"

namespace {

QString UniqueName() {
    return QDir::tempPath() +
           QStringLiteral("/tabulon-test-%1.socket").arg(QCoreApplication::applicationPid());
}

// Runs the client in a thread of its own while this thread serves, until it is done.
bool SendServed(const QString& name, const QStringList& requests) {
    std::atomic<bool> done = false;
    bool delivered = false;
    std::thread client([&] {
        delivered = LinkServer::Send(name, requests, 5000);
        done = true;
    });
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    client.join();
    return delivered;
}

}  // namespace

TEST(LinkServer, PassesEachRequestToTheHandler) {
    QStringList received;
    LinkServer server(UniqueName(), [&received](const QString& request) { received << request; });
    ASSERT_TRUE(server.Listen());
    EXPECT_TRUE(SendServed(UniqueName(),
                           {QStringLiteral("[open(/home/ann/Plan.tbh)]"), QStringLiteral("x")}));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ((QStringList{"[open(/home/ann/Plan.tbh)]", "x"}), received);
}

TEST(LinkServer, SecondServerOfTheSameNameDoesNotTakeOver) {
    LinkServer first(UniqueName(), [](const QString&) {});
    ASSERT_TRUE(first.Listen());
    LinkServer second(UniqueName(), [](const QString&) {});
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(first.IsListening());
}

TEST(LinkServer, SendWithoutAServerFails) {
    EXPECT_FALSE(LinkServer::Send(UniqueName() + QStringLiteral(".none"), {"[open(a.tbh)]"}, 500));
}

TEST(LinkServer, OverlongRequestIsDroppedWithItsConnection) {
    int handled = 0;
    LinkServer server(UniqueName(), [&handled](const QString&) { ++handled; });
    ASSERT_TRUE(server.Listen());
    const QString huge(LinkServer::kMaxRequestBytes + 10, QLatin1Char('a'));
    EXPECT_FALSE(SendServed(UniqueName(), {huge}));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, handled);
}

TEST(LinkServer, OpenRequestMakesThePathAbsolute) {
    const QString request = LinkServer::OpenRequest(QStringLiteral("Plan.tbh"));
    EXPECT_EQ(QStringLiteral("[open(%1/Plan.tbh)]").arg(QDir::currentPath()), request);
}

namespace {

constexpr uid_t kNobody = 65534;

// Sets an environment variable, or unsets it when value is null, until the end of the scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    ~ScopedVariable() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A server of another user (a child process running as nobody) listening on a socket at path:
// it answers "OK" to whatever it is sent, as a server taking requests would, and tells how many
// bytes it received.
class ForeignServer {
  public:
    explicit ForeignServer(const QByteArray& path) {
        int ready[2];
        int report[2];
        if (::pipe(ready) != 0 || ::pipe(report) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) Serve(path, ready[1], report[1]);
        ::close(ready[1]);
        ::close(report[1]);
        report_ = report[0];
        char byte = 0;
        listening_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~ForeignServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (report_ >= 0) ::close(report_);
    }
    ForeignServer(const ForeignServer&) = delete;
    ForeignServer& operator=(const ForeignServer&) = delete;

    bool Listening() const { return listening_; }

    // The bytes the server received on its first connection (-1 when it had none).
    long Received() {
        long received = -1;
        if (::read(report_, &received, sizeof received) != sizeof received) return -1;
        return received;
    }

  private:
    // Runs in the child: system calls only, as after a fork of a program with threads.
    [[noreturn]] static void Serve(const QByteArray& path, int ready, int report) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(server, 4) != 0) {
            ::_exit(1);
        }
        if (::write(ready, "r", 1) != 1) ::_exit(1);
        long received = -1;
        const int client = ::accept(server, nullptr, nullptr);
        if (client >= 0) {
            received = 0;
            pollfd wait{client, POLLIN, 0};
            char buffer[4096];
            while (::poll(&wait, 1, 2000) > 0) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0) break;
                received += got;
                if (::write(client, "OK\n", 3) != 3) break;
            }
        }
        if (::write(report, &received, sizeof received) != sizeof received) ::_exit(1);
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int report_ = -1;
    bool listening_ = false;
};

// A folder that every user may write into, as the shared temporary folder is.
QString SharedFolder(const QTemporaryDir& scratch) {
    const QString shared = scratch.filePath(QStringLiteral("shared"));
    QDir().mkdir(shared);
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    return shared;
}

}  // namespace

// Another local user who makes the socket first is never told a file name, and the sender
// learns that no Tabulon of its own took the request.
TEST(LinkServer, ASocketOfAnotherUserIsNeverGivenAFileName) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    QTemporaryDir scratch;
    const QString name = SharedFolder(scratch) + QStringLiteral("/tabulon.socket");
    ForeignServer foreign(QFile::encodeName(name));
    ASSERT_TRUE(foreign.Listening());
    EXPECT_FALSE(LinkServer::Send(
        name, {LinkServer::OpenRequest(QStringLiteral("/home/ann/Plan.tbh"))}, 3000));
    EXPECT_LE(foreign.Received(), 0) << "a file name went to another user's socket";
}

// Without a runtime folder the socket lives in a folder of the user's own in the temporary
// folder, made private; a folder of that name that is not the user's private folder is not
// used at all.
TEST(LinkServer, WithoutARuntimeFolderTheSocketLivesInAPrivateFolder) {
    QTemporaryDir scratch;
    const QString shared = SharedFolder(scratch);
    const ScopedVariable forced("TABULON_LINK_SOCKET", QByteArray());
    const ScopedVariable runtime("XDG_RUNTIME_DIR", QByteArray());
    const ScopedVariable temp("TMPDIR", QFile::encodeName(shared));
    const QString folder = shared + QStringLiteral("/tabulon-link-%1").arg(::getuid());

    EXPECT_EQ(LinkServer::DefaultName(), folder + QStringLiteral("/tabulon.socket"));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_EQ(LinkServer::DefaultName(), QString()) << "a folder others may enter";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(shared + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(shared + QStringLiteral("/elsewhere"), folder));
    EXPECT_EQ(LinkServer::DefaultName(), QString()) << "a link";
    ASSERT_TRUE(QFile::remove(folder));
    if (::getuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
        EXPECT_EQ(LinkServer::DefaultName(), QString()) << "another user's folder";
    }
    LinkServer server(QString(), [](const QString&) {});
    EXPECT_FALSE(server.Listen());
    EXPECT_FALSE(LinkServer::Send(QString(), {QStringLiteral("[open(a.tbh)]")}, 500));
}
