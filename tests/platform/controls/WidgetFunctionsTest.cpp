/*
 * Checks helpers that select list entries, find the checked option, measure text and detach a
 * window from its descendants. The list and option helpers use -1 for no match, and the width
 * helpers give 0 for nothing to measure. The widest-text test takes the single-text function as
 * its reference, so the two must agree on how a character outside the code page is measured.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QListWidget>
#include <QRadioButton>

#include "platform/controls/WidgetFunctions.h"

using namespace General;

TEST(SelectListItem, SelectsTheFirstExactEntryOnly) {
    QComboBox combo;
    combo.addItems({"Red", "Blue", "Blue"});
    QListWidget list;
    list.addItems({"Red", "Blue", "Blue"});
    struct Row {
        const char* value;
        int index;
    };
    // The same two widgets serve all rows in turn, so "blue" arrives while "Red" is selected: the
    // -1 shows that case matters and that a failed search clears the old selection.
    const Row rows[] = {{"Blue", 1}, {"Red", 0}, {"blue", -1}, {"", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        SelectListItem(&combo, row.value);
        SelectListItem(&list, row.value);
        EXPECT_EQ(row.index, combo.currentIndex());
        EXPECT_EQ(row.index, list.currentRow());
        EXPECT_EQ(row.index < 0 ? 0 : 1, list.selectedItems().size());
    }
}

TEST(SelectedOptionIndex, GivesTheFirstCheckedOption) {
    QRadioButton a, b, c;
    // Without exclusivity, c stays checked when b is checked later, so two options are on at once
    // and the lower index has to win.
    a.setAutoExclusive(false);
    b.setAutoExclusive(false);
    c.setAutoExclusive(false);
    const QList<QAbstractButton*> options = {&a, &b, &c};
    EXPECT_EQ(-1, SelectedOptionIndex(options));
    c.setChecked(true);
    EXPECT_EQ(2, SelectedOptionIndex(options));
    b.setChecked(true);
    EXPECT_EQ(1, SelectedOptionIndex(options));
}

TEST(TextExtentWidth, GrowsWithTheText) {
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    EXPECT_EQ(0, TextExtentWidth(font, ""));
    const int32_t one = TextExtentWidth(font, "MMMM");
    EXPECT_GT(one, 0);
    // Widths are whole numbers, so doubling a rounded one may differ by a pixel from measuring the
    // doubled text.
    EXPECT_NEAR(2 * one, TextExtentWidth(font, "MMMMMMMM"), 1);
}

// Enough texts for several measuring threads, the widest in the middle of the last share; a
// character outside the code page measures as the "?" the reports write.
TEST(WidestTextExtent, IsTheWidestTextsWidthHoweverManyTextsThereAre) {
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    EXPECT_EQ(0, WidestTextExtent(font, {}));
    std::vector<QString> texts(80000, QStringLiteral("ii"));
    // Multiples of 7 get the middling width. 70001 is not one (7 * 10000 = 70000), so its slot
    // holds "ii" until the widest text goes in, and putting "ii" back restores the list.
    for (size_t i = 0; i < texts.size(); i += 7)
        texts[i] = QStringLiteral("A\u00e9 %1").arg(i % 10);
    texts[70001] = QStringLiteral("WWW \u0416\u0416");
    EXPECT_EQ(TextExtentWidth(font, texts[70001]), WidestTextExtent(font, texts));
    EXPECT_EQ(TextExtentWidth(font, "WWW ??"), TextExtentWidth(font, texts[70001]));
    texts[70001] = QStringLiteral("ii");
    // The digits of this font are equally wide, so "0" stands for whichever digit ends the widest
    // text.
    EXPECT_EQ(TextExtentWidth(font, QStringLiteral("A\u00e9 0")), WidestTextExtent(font, texts));
}

namespace {

// Counts the events that reach it.
class EventCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent*) override {
        ++events;
        // False lets the event go on to its receiver, so the filter counts without interfering.
        return false;
    }
    int events = 0;
};

}  // namespace

// A window cuts its descendants' signals to itself and its event filters on them; what the
// children send elsewhere stays connected.
TEST(DisconnectChildren, CutsTheChildrensSignalsAndFiltersToTheWindowOnly) {
    // Parents are declared before their children, so the children are destroyed first and leave
    // their parent's list; in the other order a parent would delete an object on the stack.
    EventCounter window;
    QObject child(&window);
    QObject grandchild(&child);
    QObject elsewhere;
    int toWindow = 0;
    int toElsewhere = 0;
    for (QObject* sender : {&child, &grandchild}) {
        QObject::connect(sender, &QObject::objectNameChanged, &window, [&] { ++toWindow; });
        QObject::connect(sender, &QObject::objectNameChanged, &elsewhere, [&] { ++toElsewhere; });
        sender->installEventFilter(&window);
    }
    // A connection from the window to itself has the same receiver as those to be cut, and only
    // its sender tells it apart.
    QObject::connect(&window, &QObject::objectNameChanged, &window, [&] { ++toWindow; });

    DisconnectChildren(window);
    // The signal fires only when the name changes; both names start empty, so each call emits
    // once, which gives the 2 expected elsewhere.
    child.setObjectName("a");
    grandchild.setObjectName("b");
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&child, &event);
    QCoreApplication::sendEvent(&grandchild, &event);
    EXPECT_EQ(0, toWindow);
    EXPECT_EQ(2, toElsewhere);
    EXPECT_EQ(0, window.events);
    // The window's own signals are its own business.
    window.setObjectName("w");
    // The count also shows that the counter works, so the 0 above came from the cut connections.
    EXPECT_EQ(1, toWindow);
}
