// The card window's dialogs opened on a card not yet saved, in a file without keywords (a new
// file, or a new card after the last one): each comes up, filled as it should be, with no
// message before it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>

#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/ModalDialogSupport.h"
#include "cards/windows/frmCountOptions.h"
#include "cards/windows/frmFindCard.h"
#include "cards/windows/frmRecordiaPrint.h"
#include "cards/windows/frmRecordiaQuery.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmRecordiaSort.h"
#include "common/WindowDriving.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// A command of the card window that opens a modal dialog, as the user gives it.
struct DialogCommand {
    const char* name;
    int32_t view;
    // How the user gives it: Ctrl and the key typed into the card window, the Data menu and the
    // item's key, or File > Export Data > Create Report (no key reaches it).
    enum class Way { Ctrl, DataMenu, CreateReport } way;
    Qt::Key key;
    const QMetaObject* dialog;
};

using Way = DialogCommand::Way;

const DialogCommand kCommands[] = {
    {"CreateQueryPictureView", kCardPictureView, Way::Ctrl, Qt::Key_Q,
     &frmRecordiaQuery::staticMetaObject},
    {"CreateQueryCardView", kCardCardView, Way::Ctrl, Qt::Key_Q,
     &frmRecordiaQuery::staticMetaObject},
    {"CreateQueryFindView", kCardFindView, Way::Ctrl, Qt::Key_Q,
     &frmRecordiaQuery::staticMetaObject},
    {"FindCard", kCardCardView, Way::Ctrl, Qt::Key_F, &frmFindCard::staticMetaObject},
    {"Print", kCardCardView, Way::Ctrl, Qt::Key_P, &frmRecordiaPrint::staticMetaObject},
    {"CreateReport", kCardCardView, Way::CreateReport, Qt::Key_unknown,
     &frmRecordiaReport::staticMetaObject},
    {"SortRecords", kCardFindView, Way::DataMenu, Qt::Key_S, &frmRecordiaSort::staticMetaObject},
    {"CountOptions", kCardFindView, Way::DataMenu, Qt::Key_O, &frmCountOptions::staticMetaObject},
};

// How the card not yet saved came to be.
enum class NewCard { NewFile, AddedAfterTheLast };

class NewCardCommands : public CardWindowTest,
                        public ::testing::WithParamInterface<std::tuple<DialogCommand, NewCard>> {
  protected:
    // The card window on a card not yet saved, shown, with the keyboard in its name box.
    frmRecordia* WindowOnANewCard() {
        const DialogCommand& command = std::get<0>(GetParam());
        frmRecordia* window = nullptr;
        if (std::get<1>(GetParam()) == NewCard::NewFile) {
            window = New(folder.filePath(QStringLiteral("new.tbr")), command.view);
        } else {
            window = Open(CardFileWith(QStringLiteral("two.tbr"), {"Ant", "Bee"},
                                       static_cast<int16_t>(command.view)),
                          command.view);
            if (window != nullptr) window->AddRecord();
        }
        if (window == nullptr) return nullptr;
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
        WindowDriving::ActivateWindowOf(*window);
        window->txtName->setFocus();
        EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
        return window;
    }
};

}  // namespace

TEST_P(NewCardCommands, TheDialogComesUpWithNoMessage) {
    const DialogCommand& command = std::get<0>(GetParam());
    const bool printWithoutCards = command.dialog == &frmRecordiaPrint::staticMetaObject &&
                                   std::get<1>(GetParam()) == NewCard::NewFile;
    QStringList messages;
    MessageBox::SetResponder([&](const MessageBox::Shown& shown) {
        messages << shown.text;
        return static_cast<int>(MessageBox::kOk);
    });
    frmRecordia* window = WindowOnANewCard();
    ASSERT_NE(window, nullptr);

    // Printing a file that has no card yet is refused with its own message.
    if (printWithoutCards) {
        QTest::keyClick(window->txtName, command.key, Qt::ControlModifier);
        EXPECT_EQ(messages.join(QStringLiteral(" | ")).toStdString(),
                  General::LoadResText(838).toStdString());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return;
    }
    const QMetaObject* shown = nullptr;
    QString queryName;
    QString prompt;
    const bool up = WithModalDialog<QDialog>(
        [&] {
            switch (command.way) {
                case Way::Ctrl:
                    QTest::keyClick(window->txtName, command.key, Qt::ControlModifier);
                    break;
                case Way::DataMenu: {
                    QMenu* data = OpenMenu(frame, Qt::Key_D);
                    ASSERT_NE(data, nullptr);
                    ChooseItem(data, command.key);
                    break;
                }
                case Way::CreateReport:
                    window->SubExportMenu[0]->trigger();
                    break;
            }
        },
        [&](QDialog* dialog) {
            shown = dialog->metaObject();
            if (auto* query = qobject_cast<frmRecordiaQuery*>(dialog)) {
                queryName = query->txtQuery->text();
                prompt = query->lblInstructions->text();
            }
        });
    EXPECT_EQ(messages.join(QStringLiteral(" | ")).toStdString(), "")
        << "a message came before the dialog";
    ASSERT_TRUE(up) << "no dialog came up";
    EXPECT_EQ(shown, command.dialog);
    if (command.dialog == &frmRecordiaQuery::staticMetaObject) {
        // Loaded whole: a name proposed and the view's first prompt shown.
        EXPECT_TRUE(queryName.startsWith(General::LoadResText(928))) << queryName.toStdString();
        const int startPrompt = command.view == kCardPictureView ? 953
                                : command.view == kCardCardView  ? 954
                                                                 : 955;
        EXPECT_EQ(prompt, General::LoadResText(startPrompt));
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnACardNotYetSaved, NewCardCommands,
    ::testing::Combine(::testing::ValuesIn(kCommands),
                       ::testing::Values(NewCard::NewFile, NewCard::AddedAfterTheLast)),
    [](const ::testing::TestParamInfo<std::tuple<DialogCommand, NewCard>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == NewCard::NewFile ? "InANewFile" : "AfterTheLast");
    });
