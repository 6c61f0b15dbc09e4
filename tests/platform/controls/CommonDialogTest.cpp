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
#include "common/WindowDriving.h"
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

// An open gives the file the user picked as it is named, whatever default extension the
// shared dialog's last use left: "classlist" picked gives classlist, not classlist.tbr, whether
// or not a file of that name is there too.
TEST_F(CommonDialogFiles, AnOpenGivesTheFilePickedWithNoExtensionAdded) {
    struct Row {
        const char* name;
        const char* filter;
        const char* defaultExt;
        const char* beside;  // a file beside it, or empty
        const char* typed;
    };
    const Row rows[] = {
        {"after a new card file", "All Files|*", "TBR", "", "classlist"},
        {"with the extended name there too", "All Files|*", "TBR", "classlist.tbr", "classlist"},
        {"after a report save", "All Files|*", "RTF", "", "classlist"},
        {"a delimited import", "CSV File|*.csv|Tab Delimited File|*.txt", "CSV", "", "classlist"},
        {"an extension of its own", "All Files|*", "TBR", "", "notes.txt"},
    };
    Touch(folder.filePath(QStringLiteral("classlist")));
    WindowDriving::KeyedAnswers noQuestion({});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (*row.beside != '\0') Touch(folder.filePath(QString::fromLatin1(row.beside)));
        dialog.DialogTitle = QStringLiteral("Open");
        dialog.Filter = QString::fromLatin1(row.filter);
        dialog.DefaultExt = QString::fromLatin1(row.defaultExt);
        dialog.FilterIndex = 1;
        dialog.Flags = 0x281806;
        dialog.FileName.clear();
        WindowDriving::FileDialogSteps dialogSteps({[&row](QFileDialog& shown) {
            WindowDriving::TypeFileName(shown, QString::fromLatin1(row.typed));
            WindowDriving::PressEnter(shown);
        }});
        ASSERT_TRUE(dialog.ShowOpen(nullptr));
        EXPECT_EQ(folder.filePath(QString::fromLatin1(row.typed)), dialog.FileName)
            << dialog.FileName.toStdString();
    }
    EXPECT_TRUE(noQuestion.Boxes().empty());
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

// A name typed without an extension takes the extension of the filter chosen in the box, its
// first pattern's; a filter without one ("*.*") gives the default extension; a name typed with an
// extension keeps it.
TEST_F(CommonDialogFiles, ATypedNameTakesTheExtensionOfTheChosenFilter) {
    struct Row {
        const char* name;
        const char* filter;
        const char* defaultExt;
        int type;  // the entry chosen in the file-type list, from 0
        const char* typed;
        const char* saved;
    };
    const char* reports = "Rich Text Files|*.rtf|Plain Text Files|*.txt";
    const Row rows[] = {
        {"first filter", reports, "RTF", 0, "labels2", "labels2.rtf"},
        {"second filter", reports, "RTF", 1, "labels2", "labels2.txt"},
        {"extension typed", reports, "RTF", 1, "labels2.doc", "labels2.doc"},
        {"any file", "All Files|*.*|CSV Files|*.csv", "CSV", 0, "data", "data.csv"},
        {"first of two patterns", "Pictures|*.PNG;*.bmp", "bmp", 0, "map", "map.png"},
        {"patterns separated by a blank", "Documents|*.rtf *.doc", "TXT", 0, "letter",
         "letter.rtf"},
        {"a dot at the end", reports, "RTF", 0, "labels.", "labels.rtf"},
        {"a dot at the end, second filter", reports, "RTF", 1, "labels.", "labels.txt"},
        {"dots at the end", "All Files|*.*", "CSV", 0, "data..", "data.csv"},
    };
    WindowDriving::KeyedAnswers noQuestion({});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog.Filter = QString::fromLatin1(row.filter);
        dialog.DefaultExt = QString::fromLatin1(row.defaultExt);
        dialog.FilterIndex = 1;
        dialog.Flags = 0x288806;
        dialog.FileName.clear();
        WindowDriving::FileDialogSteps dialogSteps({[&row](QFileDialog& shown) {
            WindowDriving::ChooseFileType(shown, row.type);
            WindowDriving::TypeFileName(shown, QString::fromLatin1(row.typed));
            WindowDriving::PressEnter(shown);
        }});
        ASSERT_TRUE(dialog.ShowSave(nullptr));
        EXPECT_EQ(folder.filePath(QString::fromLatin1(row.saved)), dialog.FileName);
        EXPECT_EQ(row.type + 1, dialog.FilterIndex);
    }
    EXPECT_TRUE(noQuestion.Boxes().empty());
}

// "labels" typed while labels.rtf exists asks before replacing labels.rtf; Esc does not answer;
// No keeps the box open for another try, Yes takes the name.
TEST_F(CommonDialogFiles, TheReplaceQuestionIsAskedForTheNameTheFileWillHave) {
    Touch(folder.filePath(QStringLiteral("labels.rtf")));
    dialog.Filter = QStringLiteral("Rich Text Files|*.rtf|Plain Text Files|*.txt");
    dialog.DefaultExt = QStringLiteral("RTF");
    dialog.Flags = 0x288806;
    dialog.DialogTitle = QStringLiteral("Export Data");
    WindowDriving::KeyedAnswers answers({{Qt::Key_Escape, Qt::Key_N}, {Qt::Key_Y}});
    bool openAfterNo = false;
    WindowDriving::FileDialogSteps dialogSteps({[&](QFileDialog& shown) {
        WindowDriving::TypeFileName(shown, QStringLiteral("labels"));
        WindowDriving::PressEnter(shown);
        openAfterNo = shown.isVisible();
        if (openAfterNo) WindowDriving::PressEnter(shown);
    }});
    ASSERT_TRUE(dialog.ShowSave(nullptr));
    ASSERT_EQ(2u, answers.Boxes().size());
    EXPECT_EQ(QStringLiteral("labels.rtf already exists.\nDo you want to replace it?"),
              answers.Boxes()[0].text);
    EXPECT_TRUE(answers.Boxes()[0].upForLastKey) << "Esc answered the question";
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(folder.filePath("labels.rtf"), dialog.FileName);
    EXPECT_EQ(QByteArray("x"), TestSupport::ReadFile(folder.filePath("labels.rtf")));
}

// Without the prompt flag (a new card file, whose caller refuses an existing name itself) the
// box asks nothing, whether the extension was typed or added.
TEST_F(CommonDialogFiles, NoReplaceQuestionWithoutThePromptFlag) {
    dialog.Filter = General::LoadResText(584);
    dialog.DefaultExt = QStringLiteral("TBH");
    dialog.Flags = 0x288804;
    WindowDriving::KeyedAnswers noQuestion({});
    for (const char* typed : {"lower", "lower.tbh"}) {
        SCOPED_TRACE(typed);
        WindowDriving::FileDialogSteps dialogSteps({[typed](QFileDialog& shown) {
            WindowDriving::TypeFileName(shown, QString::fromLatin1(typed));
            WindowDriving::PressEnter(shown);
        }});
        ASSERT_TRUE(dialog.ShowSave(nullptr));
        EXPECT_EQ(folder.filePath("lower.tbh"), dialog.FileName);
    }
    EXPECT_TRUE(noQuestion.Boxes().empty());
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
