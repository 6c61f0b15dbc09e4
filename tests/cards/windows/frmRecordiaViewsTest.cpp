#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTest>

#include "cards/model/CardTestFiles.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

class CardViews : public CardWindowTest {
  protected:
    // View > item by its access key (O, R or S), as a user at the keyboard chooses it.
    void ChooseView(Qt::Key item) {
        QMenu* menu = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, item));
    }
};

}  // namespace

// Each row types into a card in one view and switches to another: the card is stored first.
TEST_F(CardViews, SwitchingViewsStoresTheCardBeingEdited) {
    struct Row {
        const char* name;
        int32_t from;
        Qt::Key to;
        int32_t toView;
        bool newCard;
    };
    const Row rows[] = {
        {"free text typed in the find view, then Recordia", kCardFindView, Qt::Key_R, kCardCardView,
         false},
        {"name and keyword typed in the card view, then Seekora", kCardCardView, Qt::Key_S,
         kCardFindView, false},
        {"a new card typed in the card view, then Optora", kCardCardView, Qt::Key_O,
         kCardPictureView, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = CardFileWith(QStringLiteral("views%1.tbr").arg(++n),
                                          {QStringLiteral("Ant")}, static_cast<int16_t>(row.from));
        frmRecordia* window = Open(path, row.from);
        if (row.newCard) window->AddRecord();
        LimitedLineEdit* name = window->txtName;
        if (row.from == kCardFindView) {
            window->txtFreeText->setFocus();
            QTest::keyClicks(window->txtFreeText, QStringLiteral("Six legs"));
        } else {
            name->setFocus();
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, row.newCard ? QStringLiteral("Wasp") : QStringLiteral("s"));
            QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("insect"));
        }
        ChooseView(row.to);
        EXPECT_EQ(window->ViewType(), row.toView);
        EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
        if (row.from == kCardFindView) {
            EXPECT_EQ(window->txtFreeText->Text(), QStringLiteral("Six legs"));
            EXPECT_TRUE(StoredValue(path, "Ant", "FreeText").toString().contains("Six legs"));
        } else {
            const QString stored = row.newCard ? QStringLiteral("Wasp") : QStringLiteral("Ants");
            EXPECT_EQ(name->text(), stored);
            EXPECT_EQ(window->lblNoOfRecords->text(),
                      row.newCard ? QStringLiteral("/2") : QStringLiteral("/1"));
            EXPECT_EQ(CardCount(path), row.newCard ? 2 : 1);
            EXPECT_FALSE(StoredValue(path, stored, "Keyword1").isNull());
        }
        SubWindowOf(window)->close();
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}

// A new card stored by a switch of views is the card the new view shows: the first card of an
// empty file, and a card that sorts before the card it was added after.
TEST_F(CardViews, ANewCardStoredByASwitchIsShownInTheNewView) {
    const struct {
        const char* name;
        QStringList cards;
        QString typed;
    } rows[] = {
        {"the first card of an empty file", {}, QStringLiteral("Wasp")},
        {"a card sorting before the others", {QStringLiteral("Ant")}, QStringLiteral("Aardvark")},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = CardFileWith(QStringLiteral("new%1.tbr").arg(++n), row.cards);
        frmRecordia* window = Open(path);
        if (!row.cards.isEmpty()) window->AddRecord();
        window->txtName->setFocus();
        QTest::keyClicks(window->txtName, row.typed);
        QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("animal"));
        ChooseView(Qt::Key_S);
        ASSERT_EQ(window->ViewType(), kCardFindView);
        EXPECT_EQ(CardCount(path), row.cards.size() + 1);
        EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
        EXPECT_EQ(window->txtName->text(), row.typed);
        EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/%1").arg(row.cards.size() + 1));
        SubWindowOf(window)->close();
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}

// A card that cannot be stored keeps the window in its view, with what was typed, and says why.
TEST_F(CardViews, ACardThatCannotBeStoredKeepsTheViewAndWhatWasTyped) {
    const QString path = CardFileWith(QStringLiteral("kept.tbr"), {QStringLiteral("Ant")});
    frmRecordia* window = Open(path);
    window->AddRecord();
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("insect"));
    {
        MessageBox::ScopedResponder boxes;
        ChooseView(Qt::Key_S);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "a new card without a name";
        EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(840));
    }
    EXPECT_EQ(window->ViewType(), kCardCardView);
    EXPECT_TRUE(window->SubViewMenu[1]->isChecked() && !window->SubViewMenu[2]->isChecked());
    EXPECT_EQ(window->txtKeyWord[0]->text(), QStringLiteral("insect"));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);

    // Named as a card that exists: the duplicate is refused, the window stays.
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("ANT"));
    {
        MessageBox::ScopedResponder boxes;
        ChooseView(Qt::Key_O);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  General::LoadResText(841) + QStringLiteral("\r\n") + General::LoadResText(842));
    }
    EXPECT_EQ(window->ViewType(), kCardCardView);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("ANT"));
    EXPECT_EQ(window->txtKeyWord[0]->text(), QStringLiteral("insect"));

    // Named well, it is stored on the next switch.
    QTest::keyClicks(window->txtName, QStringLiteral("S"));
    ChooseView(Qt::Key_O);
    EXPECT_EQ(window->ViewType(), kCardPictureView);
    EXPECT_EQ(CardCount(path), 2);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("ANTS"));
}

// Every card window opens wholly inside the frame's free area, however many are open.
TEST_F(CardViews, EveryCardWindowOpensInsideTheFramesFreeArea) {
    frame->resize(1280, 960);
    frame->show();
    const struct {
        const char* name;
        int32_t view;
    } rows[] = {{"first", kCardFindView},
                {"second", kCardFindView},
                {"third", kCardCardView},
                {"fourth", kCardPictureView},
                {"fifth", kCardFindView}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = CardFileWith(QLatin1String(row.name) + QStringLiteral(".tbr"),
                                          {QStringLiteral("Ant")}, static_cast<int16_t>(row.view));
        frmRecordia* window = Open(path, row.view);
        QApplication::processEvents();
        const QRect area = frame->MdiArea()->viewport()->rect();
        const QRect placed = SubWindowOf(window)->geometry();
        EXPECT_TRUE(area.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
            << " in " << area.width() << "x" << area.height();
    }
}

namespace {

// The left end of a sub-window's title bar, where its icon stands, as the sub-window draws it.
QImage TitleBarIcon(QMdiSubWindow* sub) {
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    return sub->grab(QRect(0, 0, 2 * height, height)).toImage();
}

}  // namespace

// The title bar shows the icon of the view chosen as soon as the view changes, not the icon of
// the view left until something draws the title bar again.
TEST_F(CardViews, TheTitleBarShowsTheIconOfTheViewAtOnce) {
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frmRecordia* window =
        Open(CardFileWith(QStringLiteral("icons.tbr"), {QStringLiteral("Ant")}), kCardCardView);
    QMdiSubWindow* sub = SubWindowOf(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    const struct {
        Qt::Key item;
        int32_t view;
    } rows[] = {{Qt::Key_O, kCardPictureView},
                {Qt::Key_S, kCardFindView},
                {Qt::Key_R, kCardCardView},
                {Qt::Key_S, kCardFindView}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        const QImage before = TitleBarIcon(sub);
        ChooseView(row.item);
        ASSERT_EQ(window->ViewType(), row.view);
        EXPECT_EQ(sub->windowIcon().pixmap(16).toImage(),
                  General::DocumentIcon(row.view).pixmap(16).toImage());
        const QImage shown = TitleBarIcon(sub);
        // An activation draws the whole title bar afresh.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(sub, &activate);
        const QImage afresh = TitleBarIcon(sub);
        EXPECT_NE(afresh, before) << "the views' icons differ";
        EXPECT_EQ(shown, afresh);
    }
}
