// A program that works on a card file until a test kills it in the middle of that work:
//
//   card_file_helper write FILE COUNT     adds COUNT cards with long texts to FILE in one
//                                         transaction, prints "ready" and waits, holding the
//                                         transaction open, until it is killed
//   card_file_helper lock FILE -           takes FILE's write lock, prints "locked", holds it
//                                         until a line comes on its input, then releases it,
//                                         prints "released" and waits for its input to end
//   card_file_helper compact FILE BYTES   compacts FILE in place with every file it writes
//                                         limited to BYTES; the write that passes the limit
//                                         kills the program
//   card_file_helper read FILE USER       opens FILE read-only, as the user of that number when
//                                         run by the superuser (for whom no file is write-
//                                         protected), and prints "opened" or the error's number
//                                         and description
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstdlib>

#include "platform/base/AppError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Statement.h"

namespace {

int Write(const QString& path, int count) {
    auto db = jet::Database::Open(path, jet::Database::Mode::Shared, false);
    db->BeginTrans();
    auto cards = db->OpenDynaset(QStringLiteral("Tabulon_Card"));
    for (int i = 0; i < count; ++i) {
        cards->AddNew();
        cards->SetValue(QStringLiteral("CardName"), QStringLiteral("Unsaved %1").arg(i));
        cards->SetValue(QStringLiteral("FreeText"), QString(2000, QLatin1Char('x')));
        cards->Update();
    }
    std::puts("ready");
    std::fflush(stdout);
    // The test kills the program here; should the test go first, its pipe closes.
    while (std::getchar() != EOF) {
    }
    _exit(2);
}

int Lock(const QString& path) {
    auto db = jet::Database::Open(path, jet::Database::Mode::Shared, false);
    jet::Statement(db->Handle(), QStringLiteral("BEGIN IMMEDIATE")).Run();
    std::puts("locked");
    std::fflush(stdout);
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
    jet::Statement(db->Handle(), QStringLiteral("ROLLBACK")).Run();
    std::puts("released");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

void KillAtOnce(int) {
    kill(getpid(), SIGKILL);
}

int Compact(const QString& path, rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, KillAtOnce);
    jet::CompactDatabase(path, path);
    std::puts("compacted");
    return 0;
}

int Read(const QString& path, uid_t user) {
    if (geteuid() == 0 && (setgid(user) != 0 || setuid(user) != 0)) return 69;
    try {
        jet::Database::Open(path, jet::Database::Mode::Shared, true);
        std::puts("opened");
    } catch (const AppError& error) {
        std::printf("%d %s\n", error.Number(), error.Description().toUtf8().constData());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        if (command == QLatin1String("write")) return Write(path, std::atoi(argv[3]));
        if (command == QLatin1String("read")) {
            return Read(path, static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10)));
        }
        if (command == QLatin1String("lock")) return Lock(path);
        if (command == QLatin1String("compact"))
            return Compact(path, std::strtoull(argv[3], nullptr, 10));
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.Description().toLocal8Bit().constData());
        return 1;
    }
    return 64;
}
