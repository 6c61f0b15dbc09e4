/*
 * Checks which layout strings a toolbar accepts, how the customize dialog turns its rows back into
 * such a string, and what a failed save leaves behind. A layout is a comma-separated list of
 * button numbers, held in each action's data, in the order shown. Tests start from the same
 * five-button toolbar, change it through Apply or the dialog, and read the result from Describe,
 * Layout or the settings file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <QToolBar>

#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/controls/ToolbarCustomizeDialog.h"
#include "platform/controls/ToolbarLayout.h"

namespace {

// Buttons 1-5 with 3 a separator.
void AddButtons(QToolBar& toolbar) {
    for (int button = 1; button <= 5; ++button) {
        // The separator takes a number like the other buttons, so layouts can place or hide it.
        QAction* action =
            button == 3 ? toolbar.addSeparator() : toolbar.addAction(QString::number(button));
        action->setData(button);
    }
}

}  // namespace

TEST(ToolbarLayout, AppliesOnlyWellFormedLayouts) {
    struct Row {
        const char* layout;
        bool applied;
        const char* after;
    };
    // An untouched toolbar describes itself as 1,2,3,4,5, so that result for "1,9" shows the valid
    // 1 was not applied before the 9 was refused. An empty layout is well formed and hides every
    // button.
    const Row rows[] = {
        {"5,1,3", true, "5,1,3"},    {"1,2,3,4,5", true, "1,2,3,4,5"}, {"", true, ""},
        {"1,9", false, "1,2,3,4,5"},  // a button the toolbar lacks
        {"1,1", false, "1,2,3,4,5"},  // a button twice
        {"1,x", false, "1,2,3,4,5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        QToolBar toolbar;
        AddButtons(toolbar);
        EXPECT_EQ(row.applied, ToolbarLayout::Apply(&toolbar, QString::fromLatin1(row.layout)));
        EXPECT_EQ(QString::fromLatin1(row.after), ToolbarLayout::Describe(&toolbar));
        EXPECT_EQ(5, toolbar.actions().size());  // hidden buttons are kept
    }
}

TEST(ToolbarCustomizeDialog, DescribesTheCheckedRowsInOrder) {
    QToolBar toolbar;
    AddButtons(toolbar);
    ToolbarLayout::Apply(&toolbar, QStringLiteral("1,2,4"));
    ToolbarCustomizeDialog dialog(&toolbar);
    EXPECT_EQ(QStringLiteral("1,2,4"), dialog.Layout());
    // The hidden buttons follow the shown ones, so the rows begin as 1, 2, 4, 3, 5.
    dialog.Buttons()->setCurrentRow(0);
    dialog.MoveCurrent(1);
    dialog.Buttons()->item(3)->setCheckState(Qt::Checked);  // rows: 2, 1, 4, 3, 5
    EXPECT_EQ(QStringLiteral("2,1,4,3"), dialog.Layout());
}

// A layout saved on a disk that has filled up is reported, and the settings file keeps what it
// held.
TEST(ToolbarLayout, ASaveOnAFullDiskRaisesAndKeepsTheSettingsFile) {
    // Taking the directory twice strips the file name and then the organization's folder, which
    // leaves the root that setPath expects. It has to be read before setPath changes it.
    const QString ownPath =
        QFileInfo(
            QFileInfo(
                QSettings(QStringLiteral("Morvane Soft"), QStringLiteral("Tabulon")).fileName())
                .absolutePath())
            .absolutePath();
    TestSupport::FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, disk.FilePath("."));
    const QString file =
        QSettings(QStringLiteral("Morvane Soft"), QStringLiteral("Tabulon")).fileName();
    QToolBar toolbar;
    AddButtons(toolbar);
    ToolbarLayout::Save(&toolbar, QStringLiteral("Test/Toolbar"));
    const QByteArray saved = TestSupport::ReadFile(file);
    ASSERT_TRUE(saved.contains("1,2,3,4,5")) << saved.toStdString();
    // The layout now differs from the stored one, so the second Save has a change to write.
    ASSERT_TRUE(ToolbarLayout::Apply(&toolbar, QStringLiteral("5,1")));
    disk.Fill();

    EXPECT_THROW(ToolbarLayout::Save(&toolbar, QStringLiteral("Test/Toolbar")), AppError);

    EXPECT_EQ(TestSupport::ReadFile(file), saved);
    // The path is set for the whole process, so later tests would otherwise look for their
    // settings on the test disk.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ownPath);
}
