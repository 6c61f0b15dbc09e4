#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/TestSupport.h"
#include "platform/controls/CommonDialog.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// What the real file dialog showed while it was open.
struct DialogSeen {
    QStringList files;
    QStringList nameFilters;
    QString selectedFilter;
};

QStringList ListedFiles(QFileDialog& dialog) {
    const auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr) return {};
    QStringList names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QString name = list->model()->index(row, 0, root).data().toString();
        if (!QFileInfo(dialog.directory().filePath(name)).isDir()) names << name;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Waits for the dialog that Show opens, for its folder to be listed with at least `expected`
// files, records what it shows, then lets `act` play the user (typing, Cancel).
void WhenDialogShows(int expected, DialogSeen& seen, std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [expected, &seen, act] {
        QFileDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && ListedFiles(*dialog).size() >= expected;
        });
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog was shown";
            return;
        }
        // Whatever the folder holds beyond the expected count has been listed by now too.
        QTest::qWait(50);
        EXPECT_TRUE(shown) << "the folder was not listed in time";
        seen.files = ListedFiles(*dialog);
        seen.nameFilters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        act(*dialog);
    });
}

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

class CommonDialogFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        CommonDialog::SetResponder({});
        for (const char* name : {"lower.tbh", "UPPER.TBH", "Plan.tbg", "Cards.Tbr", "notes.txt"}) {
            Touch(folder.filePath(QString::fromLatin1(name)));
        }
        dialog.InitDir = folder.path();
    }

    QTemporaryDir folder;
    CommonDialog dialog;
};

}  // namespace

TEST_F(CommonDialogFiles, OpenListsEveryLetterCaseOfTheExtension) {
    dialog.DialogTitle = QStringLiteral("Open");
    dialog.Filter = General::LoadResText(452);
    dialog.FilterIndex = 1;
    DialogSeen seen;
    WhenDialogShows(4, seen, [](QFileDialog& shown) {
        // The user types the name in capitals and presses Enter.
        auto* name = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nullptr, name);
        QTest::keyClicks(name, QStringLiteral("UPPER.TBH"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.ShowOpen(nullptr));
    EXPECT_EQ((QStringList{"Cards.Tbr", "lower.tbh", "Plan.tbg", "UPPER.TBH"}), seen.files);
    EXPECT_EQ(folder.filePath("UPPER.TBH"), dialog.FileName);
    EXPECT_EQ(1, dialog.FilterIndex);
}

TEST_F(CommonDialogFiles, SaveListsEveryLetterCaseAndNamesThePatternOnce) {
    dialog.DialogTitle = QStringLiteral("Save As");
    dialog.Filter = General::LoadResText(584);
    dialog.DefaultExt = QStringLiteral("TBH");
    DialogSeen seen;
    WhenDialogShows(2, seen, [](QFileDialog& shown) { shown.reject(); });
    EXPECT_FALSE(dialog.ShowSave(nullptr));
    EXPECT_EQ((QStringList{"lower.tbh", "UPPER.TBH"}), seen.files);
    EXPECT_EQ(QStringList{"Tabulon Chartora Files (*.tbh)"}, seen.nameFilters);
}

TEST(CommonDialogFilters, NameEachPatternOnce) {
    struct Row {
        int32_t id;
        QStringList filters;
    };
    const Row rows[] = {
        {452,
         {"All Tabulon Files (*.tbh *.tbr *.tbg)", "Chartora Files (*.tbh)",
          "DataBase Files (*.tbr)", "Gridora Files (*.tbg)"}},
        {581, {"Windows Enhanced Metafiles (*.emf)"}},
        {583, {"Tabulon Chartora Files (*.tbh)"}},
        {584, {"Tabulon Chartora Files (*.tbh)"}},
        {843, {"Tabulon DataBase Files (*.tbr)"}},
        {1273, {"Gridora Files (*.tbg)"}},
        {1820, {"CSV File (*.csv)", "Tab Delimited File (*.txt)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CommonDialog dialog;
        dialog.Filter = General::LoadResText(row.id);
        EXPECT_EQ(row.filters, dialog.QtNameFilters());
    }
    CommonDialog other;
    other.Filter = QStringLiteral("Pictures (small)|*.bmp;*.gif");
    EXPECT_EQ(QStringList{"Pictures (small) (*.bmp *.gif)"}, other.QtNameFilters());
}
