/*
 * Checks the order in which the folder holding Colours.ini is looked for: beside the program, then
 * in the share folder next to it, then in the XDG data folders, with the program's own folder as
 * the fallback. Each test builds a small tree in a temporary folder and passes the program's path
 * in, so the location of the test binary plays no part.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "resources/ResourcePaths.h"

namespace {

// Makes folder (and its parents) inside root, with a "Colours.ini" when asked; its path.
QString MakeFolder(const QTemporaryDir& root, const QString& folder, bool withColours) {
    const QString path = QDir(root.path()).filePath(folder);
    EXPECT_TRUE(QDir().mkpath(path));
    if (withColours) {
        QFile file(QDir(path).filePath(QStringLiteral("Colours.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Colours]\r\nNumber=0\r\n");
    }
    // The results are compared as plain strings, so the path is brought into its normal form.
    return QDir::cleanPath(path);
}

// Points the XDG data folders at one folder for the life of the object.
class XdgDataFolders {
  public:
    // The old values are read in the initialiser list, before the body overwrites the variables.
    explicit XdgDataFolders(const QString& folders)
        : oldHome_(qgetenv("XDG_DATA_HOME")), oldDirs_(qgetenv("XDG_DATA_DIRS")) {
        qputenv("XDG_DATA_HOME", folders.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", folders.toLocal8Bit());
    }
    ~XdgDataFolders() {
        Restore("XDG_DATA_HOME", oldHome_);
        Restore("XDG_DATA_DIRS", oldDirs_);
    }

  private:
    static void Restore(const char* name, const QByteArray& value) {
        // qgetenv gives a null array for a variable that was not set, so it is removed again; one
        // that was set but empty is put back as empty.
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    QByteArray oldHome_;
    QByteArray oldDirs_;
};

}  // namespace

TEST(DataFolder, ColoursBesideTheProgramComeFirst) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = MakeFolder(root, QStringLiteral("bin"), true);
    // Both folders hold the file, so only the search order can decide the result.
    MakeFolder(root, QStringLiteral("share/tabulon"), true);
    EXPECT_EQ(Resources::DataFolder(program), program);
}

TEST(DataFolder, InstalledLayoutKeepsThemInShareTabulon) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = MakeFolder(root, QStringLiteral("bin"), false);
    const QString data = MakeFolder(root, QStringLiteral("share/tabulon"), true);
    EXPECT_EQ(Resources::DataFolder(program), data);
}

TEST(DataFolder, XdgDataFoldersAreSearchedLast) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = MakeFolder(root, QStringLiteral("opt/bin"), false);
    const QString data = MakeFolder(root, QStringLiteral("xdg/tabulon"), true);
    // Names the parent folder, since the search adds "tabulon" itself. The object has to live
    // until DataFolder has run, because its destructor restores the environment.
    const XdgDataFolders xdg(QDir(root.path()).filePath(QStringLiteral("xdg")));
    EXPECT_EQ(Resources::DataFolder(program), data);
}

TEST(DataFolder, WithoutAnyColoursFileItIsTheProgramsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = MakeFolder(root, QStringLiteral("bin"), false);
    // This folder is never created. It also keeps a copy installed on the test machine from being
    // found.
    const XdgDataFolders xdg(QDir(root.path()).filePath(QStringLiteral("none")));
    EXPECT_EQ(Resources::DataFolder(program), program);
}
