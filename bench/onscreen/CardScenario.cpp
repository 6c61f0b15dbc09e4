/*
 * Drives the whole program through one scenario with a card file and prints what it measures as
 * lines of text. RunCardScenario starts a Run from the event loop; Run first queues the steps that
 * the job, order and print choices call for, then takes them one at a time, judging by timer when
 * each has settled. Steps hand their windows on through Run's fields, so their order matters: the
 * report step sets the display that the key, save, print and close steps use. Times, memory and
 * failed checks come out as FIGURE and WRONG lines, and DONE ends the output.
 */
#include "CardScenario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "../../tests/common/ProcessMemory.h"
#include "LatenessProbe.h"

#include "cards/windows/CardTool.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmReportDisplay.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/printing/Printer.h"

namespace {

// Flushed line by line, because standard output into a pipe is buffered in blocks and a reader
// would otherwise see nothing until much later.
void Line(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void Figure(const char* name, double value) {
    Line(QStringLiteral("FIGURE %1 %2").arg(QLatin1String(name)).arg(value, 0, 'f', 3));
}

// The resident memory at a point of the scenario, with the heap's share of it.
void Memory(const char* point) {
    // The variable's value is a prefix, not a whole file name: with "/tmp/maps-" the point "open"
    // is dumped to "/tmp/maps-open".
    if (const QString dump = qEnvironmentVariable("TABULON_ONSCREEN_SMAPS"); !dump.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(dump + QLatin1String(point));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(in.readAll());
    }
    Figure(qPrintable(QStringLiteral("rss_%1_MiB").arg(QLatin1String(point))),
           ProcessMemory::ResidentMebibytes());
    Figure(qPrintable(QStringLiteral("heap_used_%1_MiB").arg(QLatin1String(point))),
           ProcessMemory::HeapInUseMebibytes());
    Figure(qPrintable(QStringLiteral("heap_free_%1_MiB").arg(QLatin1String(point))),
           ProcessMemory::HeapFreeHeldMebibytes());
}

// Reports a failed check and returns; the scenario carries on, so one run can show several of
// them.
void Wrong(const char* name, const QString& what) {
    Line(QStringLiteral("WRONG %1 %2").arg(QLatin1String(name), what));
}

// The steps of one scenario, run one after another from the program's own event loop (so
// that what a window leaves to the loop, deferred deletes included, happens as in the
// program). Each step is timed from its start to the moment the loop settled: quiet for
// kQuietMs after its action, with its condition met; the longest any event waited during it
// is a figure too.
class Run : public QObject {
  public:
    // Only a reference to the scenario is kept, so it must outlive the Run. The timer is set up
    // here but stays stopped until a step's action has returned.
    explicit Run(const CardScenario& scenario) : scenario_(scenario) {
        check_.setInterval(LatenessProbe::kIntervalMs);
        connect(&check_, &QTimer::timeout, this, [this] { Check(); });
    }

    void Start() {
        // A message nobody expects is a failure, answered at once instead of waiting.
        MessageBox::SetResponder([](const MessageBox::Shown& shown) {
            // Line breaks become spaces so that the message stays on the single line its WRONG
            // report takes.
            Wrong("message", QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            return static_cast<int>(MessageBox::kOk);
        });
        // The Plan calls only queue steps; nothing runs before Next. The frame and card window
        // come first and the window's closing last, since the steps between work on that window.
        PlanFrameAndWindow();
        switch (scenario_.job) {
            case CardScenario::Job::Count:
                PlanCountWindow();
                break;
            // Here the count window is still open while the report is made twice, which is the
            // difference from LabelAgain.
            case CardScenario::Job::LabelAgainCounted:
                PlanCountWindow();
                PlanReportAgain();
                break;
            case CardScenario::Job::LabelAgain:
                PlanReportAgain();
                break;
            // LabelReport, TableReport and Export share one plan; the differences between them are
            // settled inside its steps.
            default:
                PlanReport();
                break;
        }
        PlanCloseCardWindow();
        Next();
    }

  private:
    static constexpr double kQuietMs = 200;

    // One step: the action is called once, ready is asked at each check once the loop is quiet,
    // and after is called once the times are printed. An empty ready means that quiet alone ends
    // the step. The name is kept as a bare pointer, so it has to be a literal or live as long.
    struct Step {
        const char* name;
        std::function<void()> action;
        std::function<bool()> ready;
        std::function<void()> after;  // figures and checks once it has settled
    };

    void Plan(const char* name, std::function<void()> action, std::function<bool()> ready = nullptr,
              std::function<void()> after = nullptr) {
        steps_.push_back({name, std::move(action), std::move(ready), std::move(after)});
    }

    void Next() {
        if (next_ >= steps_.size()) return Finish();
        const Step& step = steps_[next_];
        Line(QStringLiteral("STEP %1").arg(QLatin1String(step.name)));
        // The step starts from the loop, not from inside the check that ended the last one.
        QTimer::singleShot(0, this, [this] {
            // Looked up again because this runs later from the loop, when the outer reference is
            // out of scope. next_ has not moved meanwhile: only Check advances it, and check_ is
            // stopped.
            const Step& step = steps_[next_];
            // Reset just before the start, so that waits from the previous step, its after
            // function included, do not count towards this one.
            probe_.Reset();
            start_ = probe_.Now();
            step.action();
            actionEnd_ = probe_.Now();
            // Started only once the action has returned. An action that runs an event loop of its
            // own, as a modal dialog does, is therefore not judged settled halfway through.
            check_.start();
        });
    }

    void Check() {
        const Step& step = steps_[next_];
        const double now = probe_.Now();
        // Quiet counts from the later of the action's end and the probe's last disturbance. With a
        // start at 0, an action end at 300 and quiet since 450, the step settles at the first
        // check from 650 on, and its figure is 0.450 s: the 200 ms of watching are left out.
        const double quietFrom = std::max(probe_.QuietSince(), actionEnd_);
        if (now - quietFrom >= kQuietMs && (!step.ready || step.ready())) {
            check_.stop();
            Figure(qPrintable(QStringLiteral("%1_s").arg(QLatin1String(step.name))),
                   (quietFrom - start_) / 1000);
            // Read before the after function runs, whose own work would otherwise hold up events
            // and could raise the figure.
            Figure(qPrintable(QStringLiteral("%1_wait_ms").arg(QLatin1String(step.name))),
                   probe_.LongestMs());
            if (step.after) step.after();
            ++next_;
            return Next();
        }
        // Tested only when the step has not settled at this check. Going over the limit ends the
        // whole scenario, because later steps rely on what this one should have left behind.
        if (now - start_ > scenario_.stepLimitS * 1000) {
            check_.stop();
            Line(QStringLiteral("UNSETTLED %1 %2")
                     .arg(QLatin1String(step.name))
                     .arg(scenario_.stepLimitS));
            Finish();
        }
    }

    // Reached after the last step and after an unsettled one alike, with exit code 0 both times;
    // the printed lines tell the two apart.
    void Finish() {
        Line(QStringLiteral("DONE"));
        QApplication::exit(0);
    }

    void PlanFrameAndWindow() {
        Plan(
            "frame",
            [this] {
                RegisterCardTool();
                frame_ = new frmMDI;
                frame_->MDIForm_Load(false);
            },
            [this] { return frame_->isVisible() && frame_->windowHandle()->isExposed(); },
            [] { Memory("before"); });
        // The slot returned is an index into General::Documents. If the form there is not a
        // frmRecordia, the cast gives null, the condition never holds and the step ends as
        // UNSETTLED.
        Plan(
            "open",
            [this] {
                const int32_t slot = General::OpenDocumentWindow(kCardFindView, scenario_.cardFile);
                window_ =
                    dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
            },
            [this] { return window_ != nullptr && window_->isVisible(); },
            [this] {
                Memory("open");
                if (window_->MainTable()->RecordCount() != scenario_.cards)
                    Wrong("open", QStringLiteral("the card set does not hold every card"));
            });
        // No sort step is planned for the stored order, so such a run prints no sort figures.
        if (scenario_.order == CardScenario::Order::AsStored) return;
        // The card set in the order asked for, as the Sort dialog sets it.
        Plan("sort", [this] {
            // Field and direction are set before the record set is opened, and the window's data
            // is fetched from it last. Descending text uses Field1 with order 1, ascending numbers
            // Field7 with order 0.
            const bool text = scenario_.order == CardScenario::Order::TextDescending;
            window_->SetSortField(text ? QStringLiteral("Field1") : QStringLiteral("Field7"));
            window_->SetSortOrder(text ? 1 : 0);
            window_->OpenMainRecordSet();
            window_->GetRecordData();
        });
    }

    // The Create Report dialog, answered by keys: the table layout chosen with a click, OK
    // with Return; the step ends once the report display has shown its first page.
    void PlanReport() {
        PlanMakeReport(false);
        PlanKeys();
        PlanSave();
        // Printing and saving both work on the display, so they are queued before the step that
        // closes it.
        if (scenario_.print) PlanPrint();
        Plan(
            "close_report", [this] { display_->close(); }, nullptr,
            [] { Memory("report_closed"); });
    }

    // The report made (again: a second time, while the first is shown), with the peak of the
    // resident memory while it is made and shown.
    void PlanMakeReport(bool again) {
        Plan(
            again ? "report_again" : "report",
            [this] {
                // Both times are cleared for each report. Otherwise the second report would find
                // the first one's paint time still set and could pass its condition too early.
                okAt_ = -1;
                firstPageAt_ = -1;
                // Queued before the dialog opens, so that the answer is given from the event loop
                // that runs while the dialog is up.
                QTimer::singleShot(0, this, [this] { AnswerReportDialog(); });
                ProcessMemory::ResetPeak();
                window_->ShowExportDialog(scenario_.job == CardScenario::Job::Export ? 1 : 0);
            },
            [this] {
                const frmReportDisplay* display = frmReportDisplay::Existing();
                // A first page on screen is not yet the whole report: the text must also hold at
                // least one paragraph for each card before the step may end.
                return firstPageAt_ >= 0 && display != nullptr &&
                       display->txtRichText->document()->blockCount() >= scenario_.cards;
            },
            [this, again] {
                // The time from OK to the first page, without the dialog's opening: OK at 1200 ms
                // and a paint finished at 1950 ms give 0.750 s.
                if (okAt_ >= 0)
                    Figure(again ? "first_page_again_s" : "first_page_s",
                           (firstPageAt_ - okAt_) / 1000);
                Memory(again ? "report_again_shown" : "report_shown");
                Figure(again ? "rss_peak_report_again_MiB" : "rss_peak_report_MiB",
                       ProcessMemory::PeakMebibytes());
                // From here on display_ is valid; Box, Where and the steps that follow depend on
                // it.
                display_ = frmReportDisplay::Existing();
                if (QApplication::focusWidget() != display_->txtRichText)
                    Wrong("focus", QStringLiteral("the report box does not have the focus"));
                // Set even after a wrong focus has been reported, so that the key steps still act
                // on the report box.
                display_->txtRichText->setFocus();
            });
    }

    // A label report, then the same report made again while the first is shown.
    void PlanReportAgain() {
        PlanMakeReport(false);
        PlanMakeReport(true);
        Plan(
            "close_report", [this] { display_->close(); }, nullptr,
            [] { Memory("report_closed"); });
    }

    // Runs while the Create Report dialog is the active modal window. Without that dialog no paint
    // watch is set, firstPageAt_ stays at -1 and the step runs to its limit.
    void AnswerReportDialog() {
        auto* dialog = qobject_cast<frmRecordiaReport*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return Wrong("report", QStringLiteral("no Create Report dialog"));
        if (scenario_.job == CardScenario::Job::TableReport)
            QTest::mouseClick(dialog->optLayout[1], Qt::LeftButton);
        // The watch goes in before Return is sent, since the key may make and paint the report
        // before keyClick returns.
        WatchFirstPaint();
        okAt_ = probe_.Now();
        QTest::keyClick(dialog, Qt::Key_Return);
    }

    // The first paint of the report box after OK: the time it ends, once the loop has it back.
    void WatchFirstPaint() {
        RichTextBox* box = frmReportDisplay::Instance().txtRichText;
        box->viewport()->installEventFilter(new PaintWatch(box->viewport(), [this] {
            // An event filter sees the paint before the viewport handles it. The zero timer puts
            // the reading after that paint, when control is back in the loop.
            QTimer::singleShot(0, this, [this] {
                if (firstPageAt_ < 0) firstPageAt_ = probe_.Now();
            });
        }));
    }

    // Calls a function at the first paint of the widget it filters, then removes itself. Its
    // parent deletes it if no paint ever comes.
    class PaintWatch : public QObject {
      public:
        PaintWatch(QObject* parent, std::function<void()> painted)
            : QObject(parent), painted_(std::move(painted)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && painted_) {
                painted_();
                // Cleared so that a further paint cannot call it twice. The object is deleted
                // later rather than at once because its own eventFilter is still running, and
                // false lets the paint go ahead.
                painted_ = nullptr;
                watched->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }

      private:
        std::function<void()> painted_;
    };

    RichTextBox* Box() const { return display_->txtRichText; }
    // The box keeps the caret a few pixels from the edge: the ends show within a line.
    int LineHeight() const { return Box()->fontMetrics().lineSpacing(); }
    // The caret's place and the scroll position, for the WRONG lines. The document's character
    // count includes its closing paragraph mark, so the last caret position is one less: an empty
    // box reads "caret 0 of 0".
    QString Where() const {
        const QScrollBar* bar = Box()->verticalScrollBar();
        return QStringLiteral("(caret %1 of %2, scrolled %3 of %4)")
            .arg(Box()->textCursor().position())
            .arg(Box()->document()->characterCount() - 1)
            .arg(bar->value())
            .arg(bar->maximum());
    }

    // Keys into the report box, where a user's focus is; the box shows what each asks for.
    void PlanKeys() {
        Plan(
            "ctrl_end", [this] { QTest::keyClick(Box(), Qt::Key_End, Qt::ControlModifier); },
            nullptr,
            [this] {
                const QScrollBar* bar = Box()->verticalScrollBar();
                // Caret and scroll bar are checked separately, since the caret can reach the end
                // while the view stays behind.
                if (!Box()->textCursor().atEnd() || bar->maximum() - bar->value() > LineHeight())
                    Wrong("ctrl_end", QStringLiteral("the box does not show the end ") + Where());
            });
        Plan(
            "ctrl_home", [this] { QTest::keyClick(Box(), Qt::Key_Home, Qt::ControlModifier); },
            nullptr,
            [this] {
                if (Box()->textCursor().position() != 0 ||
                    Box()->verticalScrollBar()->value() > LineHeight())
                    Wrong("ctrl_home",
                          QStringLiteral("the box does not show the start ") + Where());
            });
        Plan(
            "page_down_x10",
            [this] {
                for (int i = 0; i < 10; ++i) QTest::keyClick(Box(), Qt::Key_PageDown);
            },
            nullptr,
            [this] {
                const QScrollBar* bar = Box()->verticalScrollBar();
                // Follows ctrl_home, so the box starts at the top and a value above 0 shows that
                // it moved. A maximum of 0 means that the text fits and there is nothing to
                // scroll.
                if (bar->value() <= 0 && bar->maximum() > 0)
                    Wrong("page_down_x10", QStringLiteral("the box did not scroll ") + Where());
            });
        // Makes the display a third narrower, then restores it: 900 becomes 600, then 900 again.
        // The width is kept in wide_ for the next step, which cannot run without this one.
        Plan("narrower", [this] {
            wide_ = display_->width();
            display_->resize(wide_ * 2 / 3, display_->height());
        });
        Plan("wider", [this] { display_->resize(wide_, display_->height()); });
    }

    QString SavedPath() const {
        return scenario_.scratch + (scenario_.job == CardScenario::Job::Export
                                        ? QStringLiteral("/saved.csv")
                                        : QStringLiteral("/saved.rtf"));
    }

    void PlanSave() {
        Plan(
            "save",
            [this] {
                display_->SaveReport(SavedPath(), scenario_.job == CardScenario::Job::Export
                                                      ? RichTextBox::FileFormat::PlainText
                                                      : RichTextBox::FileFormat::Rtf);
            },
            nullptr,
            [this] {
                // In millions of bytes, unlike the memory figures, which are in MiB. A file that
                // was not written has size 0 and gives 0.000.
                Figure("saved_MB", static_cast<double>(QFileInfo(SavedPath()).size()) / 1e6);
            });
    }

    // The report printed with the display's Print button, onto pages of a PDF file.
    void PlanPrint() {
        Plan(
            "print",
            [this] {
                // The machine's printers are replaced by an empty list with no default name, so
                // that the step does not depend on what is installed; the pages go to the PDF
                // file.
                Printers::SetSource({[] { return QStringList(); }, [] { return QString(); }, true});
                Printers::SetPdfOutputFile(scenario_.scratch + "/printed.pdf");
                if (auto* button = qobject_cast<QAbstractButton*>(
                        display_->Toolbar->widgetForAction(display_->Buttons[2])))
                    QTest::mouseClick(button, Qt::LeftButton);
            },
            nullptr,
            [this] {
                // Undone here and not at the end of the action, so that pages still being printed
                // from the loop reach the file. The size is read afterwards.
                Printers::SetPdfOutputFile(QString());
                Printers::ResetSource();
                const qint64 size = QFileInfo(scenario_.scratch + "/printed.pdf").size();
                Figure("printed_MB", static_cast<double>(size) / 1e6);
                if (size == 0) Wrong("print", QStringLiteral("no pages were printed"));
            });
    }

    // The count window opened with its toolbar button, then rebuilt with F5 typed into the
    // card window's first field.
    void PlanCountWindow() {
        Plan(
            "count_open",
            [this] {
                // The click goes to the button the toolbar made for the action, as a user's would,
                // so the toolbar's own handling is timed too.
                if (auto* button = qobject_cast<QAbstractButton*>(
                        window_->dbToolbar->widgetForAction(window_->Buttons[12])))
                    QTest::mouseClick(button, Qt::LeftButton);
                count_ = window_->CountForm();
            },
            [this] { return count_ != nullptr && count_->isVisible(); },
            [this] {
                Figure("count_lines", count_->ListCount());
                window_->activateWindow();
                // A card window without data controls takes the F5 itself. The window is activated
                // first because the count window may hold the focus.
                field_ = window_->DataControls.isEmpty() ? window_ : window_->DataControls.front();
                field_->setFocus();
            });
        Plan(
            "count_f5", [this] { QTest::keyClick(field_, Qt::Key_F5); }, nullptr,
            [this] { Figure("count_lines_after_f5", count_->ListCount()); });
    }

    void PlanCloseCardWindow() {
        Plan(
            "close_window",
            [this] {
                // window_ would keep its old address after deletion, whereas the QPointer turns
                // null. Waiting for that makes the memory figure count the window as deleted, not
                // merely hidden. No later step may use window_.
                watched_ = window_;
                if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) sub->close();
            },
            [this] { return watched_.isNull(); }, [] { Memory("window_closed"); });
    }

    const CardScenario& scenario_;
    LatenessProbe probe_;
    QTimer check_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double start_ = 0;
    double actionEnd_ = 0;
    // Probe times in milliseconds; -1 means not reached yet in the current report.
    double okAt_ = -1;
    double firstPageAt_ = -1;
    int wide_ = 0;
    frmMDI* frame_ = nullptr;
    frmRecordia* window_ = nullptr;
    QPointer<frmRecordia> watched_;
    frmReportDisplay* display_ = nullptr;
    frmCount* count_ = nullptr;
    QWidget* field_ = nullptr;
};

}  // namespace

// These words are also what ParseJob accepts, so printing and parsing cannot drift apart. A new
// job needs a case here and a place in ParseJob's list, or its word is not recognised.
const char* CardScenario::JobName(Job job) {
    switch (job) {
        case Job::LabelReport:
            return "label";
        case Job::TableReport:
            return "table";
        case Job::Export:
            return "csv";
        case Job::Count:
            return "count";
        case Job::LabelAgain:
            return "label-again";
        case Job::LabelAgainCounted:
            return "label-again-counted";
    }
    return "";
}

const char* CardScenario::OrderName(Order order) {
    switch (order) {
        case Order::AsStored:
            return "unsorted";
        case Order::TextDescending:
            return "text-descending";
        case Order::NumberAscending:
            return "number-ascending";
    }
    return "";
}

bool CardScenario::ParseJob(const QString& text, Job* job) {
    for (const Job each : {Job::LabelReport, Job::TableReport, Job::Export, Job::Count,
                           Job::LabelAgain, Job::LabelAgainCounted}) {
        // The comma expression stores the match and then returns true. When no word matches, the
        // caller's value is left as it was.
        if (text == QLatin1String(JobName(each))) return *job = each, true;
    }
    return false;
}

bool CardScenario::ParseOrder(const QString& text, Order* order) {
    for (const Order each : {Order::AsStored, Order::TextDescending, Order::NumberAscending}) {
        if (text == QLatin1String(OrderName(each))) return *order = each, true;
    }
    return false;
}

// Needs an existing QApplication. Start is queued instead of called, so that the steps begin
// inside exec, where QApplication::exit takes effect. The Run lives on this stack frame until the
// loop ends, and the result is the loop's exit code.
int RunCardScenario(const CardScenario& scenario) {
    Run run(scenario);
    QTimer::singleShot(0, &run, [&run] { run.Start(); });
    return QApplication::exec();
}
