/*
 * Tests a print dialog through a small subclass that adds one option and counts how often it is
 * asked to print. A fixed printer list is installed first, the shared instance is fetched, and the
 * button handlers are called directly in place of clicks. OK leaves the instance alive with its
 * choices; Cancel gets rid of it, and each test ends that way so that the next one starts with a
 * new dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/PrintDialog.h"
#include "platform/printing/Printer.h"

namespace {

class ScopedPrinters {
  public:
    explicit ScopedPrinters(QStringList names) {
        // The lambda keeps its own copy of the names, so the list outlives the constructor's
        // argument. The final false offers no PDF printer, which is why two names give a count of
        // 2.
        Printers::SetSource({[names] { return names; }, [] { return QString(); }, false});
    }
    ~ScopedPrinters() { Printers::ResetSource(); }
};

// A tool's dialog of the family with one option of its own, counting its prints.
class TestPrintDialog : public PrintDialog {
  public:
    TestPrintDialog() : PrintDialog(1011, true) {
        chkOption = new QCheckBox(this);
        OptionsLayout()->addWidget(chkOption);
        Form_Load();
    }
    QCheckBox* chkOption = nullptr;
    int prints = 0;
    bool portraitWhilePrinting = false;

  protected:
    void PrintOwner() override {
        ++prints;
        // Read during the print itself, so the test sees what a tool's own printing code would be
        // told.
        portraitWhilePrinting = PortraitSelected();
    }
};

}  // namespace

TEST(PrintDialog, LoadsWithCaptionsPrintersAndLandscape) {
    ScopedPrinters printers({"Laser", "Inkjet"});
    TestPrintDialog& dialog = PrintDialogInstance<TestPrintDialog>();
    EXPECT_EQ("Print", dialog.windowTitle());
    EXPECT_EQ("Printer:", dialog.lblPrinters->text());
    EXPECT_EQ("OK", dialog.cmdOK->text());
    EXPECT_EQ("&Landscape", dialog.optLandscape->text());
    EXPECT_TRUE(dialog.optLandscape->isChecked());
    EXPECT_EQ(2, dialog.cmbPrinters->count());
    dialog.cmdCancel_Click();
    // No event loop runs here, so a deletion posted by deleteLater waits until it is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PrintDialog, OkPrintsWithTheOptionsAndKeepsThemCancelStartsAfresh) {
    ScopedPrinters printers({"Laser", "Inkjet"});
    TestPrintDialog* first = &PrintDialogInstance<TestPrintDialog>();
    first->optPortrait->setChecked(true);
    first->cmdOK_Click();
    EXPECT_EQ(1, first->prints);
    EXPECT_TRUE(first->portraitWhilePrinting);

    // OK only hides: the same instance comes back with the options chosen.
    EXPECT_EQ(first, &PrintDialogInstance<TestPrintDialog>());
    EXPECT_TRUE(first->optPortrait->isChecked());

    // Cancel unloads: the next showing has the defaults again.
    first->cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestPrintDialog& fresh = PrintDialogInstance<TestPrintDialog>();
    EXPECT_TRUE(fresh.optLandscape->isChecked());
    EXPECT_EQ(0, fresh.prints);
    fresh.cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PrintDialog, ChosenPrinterStaysCurrentAfterCancel) {
    ScopedPrinters printers({"Laser", "Inkjet"});
    Printers::SetCurrentDeviceName("Laser");
    TestPrintDialog& dialog = PrintDialogInstance<TestPrintDialog>();
    dialog.cmbPrinters->setCurrentIndex(1);
    // The handler is called explicitly after index 1, Inkjet, has been set.
    dialog.cmbPrinters_Click();
    dialog.cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ("Inkjet", Printers::CurrentDeviceName());
}
