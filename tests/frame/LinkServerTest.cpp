#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <atomic>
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
