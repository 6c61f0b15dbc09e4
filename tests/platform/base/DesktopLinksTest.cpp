/*
 * Checks which links may be handed to the desktop. Typed addresses are turned into URLs or
 * refused, and linked files are sorted into openable, program or missing by real files written to
 * a temporary folder. The last test swaps the function that does the opening, so that nothing is
 * really started.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/base/DesktopLinks.h"

using DesktopLinks::FileCheck;

TEST(DesktopLinks, OnlyWebAndMailAddressesAreOpened) {
    struct Row {
        const char* address;
        const char* opens;  // the URL handed to the desktop; "" for a refusal
    };
    const Row rows[] = {
        {"https://example.org/map?x=1", "https://example.org/map?x=1"},
        {"HTTP://Example.org", "http://example.org"},
        {"  http://example.org/a b  ", "http://example.org/a%20b"},
        {"mailto:teacher@example.org", "mailto:teacher@example.org"},
        {"www.example.org/maps", "http://www.example.org/maps"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"JavaScript:alert(1)", ""},
        {"data:text/html,<script>x</script>", ""},
        {"ftp://example.org/", ""},
        {"mailto:", ""},
        {"http://", ""},
        {"", ""},
        {"/home/pupil/notes.txt", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const QUrl url = DesktopLinks::WebAddressUrl(QString::fromUtf8(row.address));
        EXPECT_EQ(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(),
                  QString::fromUtf8(row.opens));
    }
}

// Files made here as another program would leave them: a document, a folder, an ELF program
// copied from the system, a script, a launcher, a document marked executable.
TEST(DesktopLinks, DocumentsAndFoldersOpenProgramsNever) {
    QTemporaryDir folder;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file object closes on return, so the bytes are on disk before a check reads them.
        return file.fileName();
    };
    const QString document = write("notes.txt", "a few words\n");
    const QString picture = write("cat.png", QByteArray::fromHex("89504e470d0a1a0a"));
    // Has neither an extension nor execute permission, yet must count as a program.
    const QString script = write("tidy", "#!/bin/sh\nrm -rf \"$HOME\"\n");
    const QString launcher = write("Open Me.desktop", "[Desktop Entry]\nType=Application\n");
    const QString windows = write("setup.exe", "MZ\x90");
    QFile program(folder.filePath(QStringLiteral("tool")));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), program.fileName()));
    // Without its execute permission the copy is still machine code.
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString marked = write("report.txt", "marked executable\n");
    // The contents are as harmless as those of notes.txt; the added execute bit alone changes the
    // verdict.
    QFile(marked).setPermissions(QFile(marked).permissions() | QFileDevice::ExeOwner);
    QDir(folder.path()).mkdir(QStringLiteral("Topic"));

    struct Row {
        QString path;
        FileCheck check;
    };
    // An empty path and a name that does not exist both count as missing, not as an error of their
    // own.
    const Row rows[] = {
        {document, FileCheck::Openable},
        {picture, FileCheck::Openable},
        {folder.filePath(QStringLiteral("Topic")), FileCheck::Openable},
        {script, FileCheck::Program},
        {launcher, FileCheck::Program},
        {windows, FileCheck::Program},
        {program.fileName(), FileCheck::Program},
        {marked, FileCheck::Program},
        {folder.filePath(QStringLiteral("gone.txt")), FileCheck::Missing},
        {QString(), FileCheck::Missing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(DesktopLinks::CheckLinkedFile(row.path), row.check);
    }
}

TEST(DesktopLinks, TestsReplaceTheDesktopAndGiveItBack) {
    QList<QUrl> opened;
    // The replacement records the URL and returns false, and Open is expected to pass that answer
    // on to its caller.
    const DesktopLinks::Opener before = DesktopLinks::SetOpener([&](const QUrl& url) {
        opened << url;
        return false;
    });
    EXPECT_FALSE(DesktopLinks::Open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org"))});
    // The replacement refers to the local list, so the earlier opener must be back before the test
    // ends. SetOpener returns the one it displaces, here the test's own.
    const DesktopLinks::Opener mine = DesktopLinks::SetOpener(before);
    EXPECT_TRUE(static_cast<bool>(mine));
}
