/*
 * Checks program start from the shared state to the visible main frame. The first tests call
 * InitGlobals, the temporary folder and the command line parser and compare what they leave
 * behind. The splash tests then drive Form_Load and Timer1_Timer by hand and follow the path from
 * splash to frame to file chooser. The frame is a single shared object, so a test that loads it
 * also deletes it. The chooser is modal, so its closing must be queued before the call that opens
 * it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "chart/engine/Geometry.h"
#include "frame/CommandLine.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "frame/InitGlobals.h"
#include "frame/TempFolder.h"
#include "frame/frmMDI.h"
#include "frame/frmNewFile.h"
#include "frame/frmSplash.h"
#include "platform/base/Globals.h"
#include "platform/resources/Colours.h"

TEST(InitGlobals, FillsTheSharedStateInItsStartValues) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Both lists start with leftover sizes, 3 and 4, so the checks for a size of 1 show that
    // InitGlobals resets them and does not merely add to them.
    General::Documents.resize(3);
    General::GridHooks.resize(4);
    General::InitGlobals(base.path(), base.path());

    EXPECT_EQ(QStringLiteral("Software\\Morvane Soft\\Tabulon"), General::RegistryKey);
    EXPECT_EQ(General::DefaultPalette(), General::Palette);
    ASSERT_EQ(1u, General::Documents.size());
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_EQ(0, General::Documents[0].DocType);
    EXPECT_EQ(nullptr, General::Documents[0].Form);
    ASSERT_EQ(1u, General::GridHooks.size());
    EXPECT_EQ(0, General::GridHooks[0].PreviousProc);
    EXPECT_EQ(QStringLiteral("£"), General::CurrencySymbol);
    EXPECT_EQ(1.0f, Geometry::ObliqueView()(1, 1));
    EXPECT_EQ(1.0f, Geometry::FlatView()(1, 1));
}

TEST(InitGlobals, TempPathIsAPrivateFolderInsideTheBase) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    General::InitGlobals(base.path(), base.path());
    const QFileInfo folder(General::TempPath);
    EXPECT_TRUE(folder.isDir());
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link, and the plain strings could then differ for the same folder.
    EXPECT_EQ(QDir(base.path()).canonicalPath(), QDir(folder.absolutePath()).canonicalPath());
    // The mask holds the nine permission bits for owner, group and others, so the equality demands
    // the owner's three and also the absence of the other six.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
              folder.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    EXPECT_EQ(General::TempPath + QStringLiteral("/TBNPicture.tmp"), General::TempPictureFile);

    const QString previous = General::TempPath;
    // A second call makes a new folder and has to remove the one from the first call.
    General::InitGlobals(base.path(), base.path());
    EXPECT_FALSE(QFileInfo::exists(previous));
}

TEST(InitGlobals, NoUsableTemporaryFolderLeavesBothNamesEmpty) {
    // The base does not exist, so no folder can be made in it; the empty base further down must
    // end the same way and not fall back to another place.
    General::InitGlobals(QDir::currentPath(), QStringLiteral("/nonexistent/tabulon/base"));
    EXPECT_TRUE(General::TempPath.isEmpty());
    EXPECT_TRUE(General::TempPictureFile.isEmpty());
    General::InitGlobals(QDir::currentPath(), QString());
    EXPECT_TRUE(General::TempPath.isEmpty());
}

TEST(TempFolder, RemovesItselfAndWhatItHolds) {
    QTemporaryDir base;
    QString path;
    {
        TempFolder folder(base.path());
        path = folder.Path();
        ASSERT_FALSE(path.isEmpty());
        // A file is left inside so that removal has to cope with a folder that is not empty. It is
        // closed before the folder object goes, as locals are destroyed in reverse order.
        QFile scratch(path + QStringLiteral("/Tabulon.tmp"));
        ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TempFolder, BaseIsTempThenTmpdirThenTheSystems) {
    const QByteArray temp = qgetenv("TEMP");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TEMP", "/from/temp");
    qputenv("TMPDIR", "/from/tmpdir");
    EXPECT_EQ(QStringLiteral("/from/temp"), TempFolder::BaseFolder());
    qunsetenv("TEMP");
    EXPECT_EQ(QStringLiteral("/from/tmpdir"), TempFolder::BaseFolder());
    qunsetenv("TMPDIR");
    EXPECT_EQ(QDir::tempPath(), TempFolder::BaseFolder());
    // A null value means the variable was not set before. Both are unset by now, so nothing has to
    // be done in that case.
    if (!temp.isNull()) qputenv("TEMP", temp);
    if (!tmpdir.isNull()) qputenv("TMPDIR", tmpdir);
}

TEST(InitGlobals, CurrencySymbolFollowsTheLocale) {
    // A default-constructed QLocale copies the current default, which is put back after the loop
    // so that later tests keep their locale.
    const QLocale saved;
    struct Row {
        QLocale locale;
        const char* symbol;
    };
    const Row rows[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "£"},
        {QLocale(QLocale::German, QLocale::Germany), "€"},
        {QLocale(QLocale::C), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        QLocale::setDefault(row.locale);
        EXPECT_EQ(QString::fromUtf8(row.symbol), General::LocaleCurrencySymbol());
    }
    QLocale::setDefault(saved);
}

TEST(CommandLine, OnlyAnExactSlashNLoadsTheFrameAtOnce) {
    struct Row {
        QStringList args;
        bool atOnce;
        QStringList files;
    };
    // A lone "/n" in lower case loads at once, and so does naming a document. Other arguments
    // spoil "/n" when no document is given, but next to documents they are just dropped: of the
    // three names in the last row "notes.txt" goes, while "Plan.TBG" stays although its extension
    // is in capitals.
    const Row rows[] = {
        {{}, false, {}},
        {{"/n"}, true, {}},
        {{"/N"}, false, {}},
        {{"/n", "extra"}, false, {}},
        {{"-n"}, false, {}},
        {{"Plan.tbh"}, true, {"Plan.tbh"}},
        {{"/n", "Plan.TBG", "notes.txt", "cards.tbr"}, true, {"Plan.TBG", "cards.tbr"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine parsed = CommandLine::Parse(row.args);
        EXPECT_EQ(row.atOnce, parsed.LoadFrameAtOnce);
        EXPECT_EQ(row.files, parsed.Files);
    }
}

TEST(Splash, ProjectInTheProgramNameShortensTheTimer) {
    struct Row {
        const char* path;
        int interval;
    };
    // Only the last part of the path counts, in any letter case: "MyProject" gives 1, but the
    // folder "PROJECTS" above "tabulon" leaves 4000.
    const Row rows[] = {
        {"/usr/bin/tabulon", 4000},       {"/home/ann/MyProject", 1},
        {"/opt/PROJECTS/tabulon", 4000},  {"/opt/x/project.exe", 1},
        {"/opt/x/ProjectTabulon.bin", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.interval, frmSplash::TimerInterval(QString::fromUtf8(row.path)));
    }
}

TEST(Splash, LoadStartsTheTimerAndSetsItsHeight) {
    auto* splash = new frmSplash(false);
    splash->Form_Load();
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(frmSplash::kInterval, splash->Timer1->interval());
    EXPECT_EQ(QSize(500, 344), splash->size());
    EXPECT_TRUE(splash->Picture().isNull());
    const QImage shot = splash->grab().toImage();
    // Two points of different colour show that something was painted and the splash is not one
    // plain area.
    EXPECT_NE(shot.pixel(10, 10), shot.pixel(60, 100));
    delete splash;
}

namespace {

// Ends the chooser that the frame's load shows modally, once the event loop runs; records
// whether the splash timer was running at that moment.
void CloseChooserSoon(frmSplash* splash, bool* timerWasActive) {
    QTimer::singleShot(0, [splash, timerWasActive] {
        // With a null timerWasActive the splash is not touched, so the callback can also be used
        // where the splash unloads itself.
        if (timerWasActive != nullptr) *timerWasActive = splash->Timer1->isActive();
        if (frmMDI* frame = MDIForm()) {
            if (frmNewFile* chooser = frame->NewFileChooser()) chooser->close();
        }
    });
}

}  // namespace

TEST(Splash, TimerUnloadsTheSplashAndLoadsTheFrameOnce) {
    // QPointer turns null when the object is destroyed, which is how the test sees the unloading.
    QPointer<frmSplash> splash = new frmSplash(false);
    splash->Form_Load();
    splash->show();
    // Queued first, because the next call waits inside the modal chooser and would not return
    // unless something closed it.
    CloseChooserSoon(splash, nullptr);
    splash->Timer1_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    ASSERT_NE(nullptr, MDIForm());
    EXPECT_TRUE(MDIForm()->isVisible());
    frmMDI* frame = MDIForm();
    // A second Load hands back the existing frame and makes no other one.
    EXPECT_EQ(frame, frmMDI::Load());
    delete frame;
    EXPECT_EQ(nullptr, MDIForm());
}

TEST(Splash, SlashNLoadsTheFrameBeforeTheTimerStarts) {
    auto* splash = new frmSplash(true);
    // Starts as true, so the test also fails if the callback never runs.
    bool timerWasActive = true;
    CloseChooserSoon(splash, &timerWasActive);
    // The frame and its chooser come up inside this call. The callback runs while the chooser is
    // open and finds the timer still stopped; once the chooser closes, Form_Load goes on and
    // starts it.
    splash->Form_Load();
    EXPECT_FALSE(timerWasActive);
    ASSERT_NE(nullptr, MDIForm());
    EXPECT_TRUE(splash->Timer1->isActive());
    delete splash;
    delete MDIForm();
}

// Documents named on the command line load the frame at once without the chooser: the request
// that opens them would only hide it again.
TEST(Splash, DocumentsToOpenLoadTheFrameWithoutTheChooser) {
    auto* splash = new frmSplash(true, false);
    bool chooserShown = false;
    QTimer::singleShot(0, [&chooserShown] {
        if (frmMDI* frame = MDIForm()) {
            if (frmNewFile* chooser = frame->NewFileChooser()) {
                chooserShown = true;
                // If the chooser did appear, closing it lets the test fail instead of hanging.
                chooser->close();
            }
        }
    });
    splash->Form_Load();
    ASSERT_NE(nullptr, MDIForm());
    EXPECT_TRUE(MDIForm()->isVisible());
    EXPECT_EQ(nullptr, MDIForm()->NewFileChooser());
    // Without a modal chooser no event loop has necessarily run yet. This lets the queued check
    // fire while chooserShown, which it holds by reference, still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(chooserShown);
    delete splash;
    delete MDIForm();
}
