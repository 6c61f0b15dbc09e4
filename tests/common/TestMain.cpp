// Test main shared by every suite: an offscreen QApplication with the en_GB locale pinned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/base/FreedMemory.h"
#include "platform/base/ThreadsAtExit.h"

int main(int argc, char** argv) {
    // The program's own way with freed memory.
    General::KeepFreedMemoryReturnable();
    General::LetThreadsEndBeforeTheLeakCheck();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // A frame loaded by a test listens for open requests under a name of its own, never under
    // the name a running Tabulon of the same user answers to.
    if (qEnvironmentVariableIsEmpty("TABULON_LINK_SOCKET")) {
        qputenv("TABULON_LINK_SOCKET", QByteArray("tabulon-test-") +
                                           QByteArray::number(QCoreApplication::applicationPid()));
    }
    // Settings a test writes (toolbar layouts, last folders) go to a folder of this run, never to
    // the user's own file, which other runs of the same user would change under it.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
