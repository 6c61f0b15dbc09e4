// The card tool's windows measured on a real display (Qt's xcb platform; run it under Xvfb
// and openbox with bench/onscreen/run-on-x11): at 1,000, 10,000 and 100,000 cards, in the
// stored order and sorted two ways, the label report, the table report and the CSV export
// from OK to the first page shown, then keys into the report (Ctrl+End, Ctrl+Home, Page Down,
// a narrower and a wider window), saving and printing, each to the moment the event loop
// settles, with the longest time any event waited; the count window opened and rebuilt with
// F5; a label report made again while the first is shown, without and with the count window
// open; and the program's memory before the file is opened, with it open, at its peak while the
// report is shown, after the report is closed and after the card window is closed.
//
// Each scenario runs in a process of its own (this program started again with --scenario),
// so that its memory figures start from nothing and a window that never settles is stopped
// at the time limit and shows as "did not settle within N s" instead of a stuck run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../cards/model/BenchCards.h"
#include "CardScenario.h"

#include "platform/base/FreedMemory.h"

namespace {

// What one scenario's process printed.
struct Outcome {
    std::map<std::string, double> figures;
    QStringList problems;  // unsettled steps, wrong windows, a process stopped or failed
    double seconds = 0;
};

// The time a whole scenario may take, beyond which its process is stopped: its steps each
// have their own limit inside it.
double ScenarioLimitS(int cards) {
    return cards >= 100000 ? 150 : 90;
}
double StepLimitS(int cards) {
    return cards >= 100000 ? 60 : 20;
}

Outcome RunScenarioProcess(const CardScenario& scenario, const QString& program) {
    Outcome outcome;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("TABULON_LINK_SOCKET"), scenario.scratch + "/link");
    environment.insert(QStringLiteral("TEMP"), scenario.scratch);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{
        QStringLiteral("--scenario"),   QLatin1String(CardScenario::JobName(scenario.job)),
        QStringLiteral("--order"),      QLatin1String(CardScenario::OrderName(scenario.order)),
        QStringLiteral("--file"),       scenario.cardFile,
        QStringLiteral("--cards"),      QString::number(scenario.cards),
        QStringLiteral("--scratch"),    scenario.scratch,
        QStringLiteral("--step-limit"), QString::number(scenario.stepLimitS)};
    if (!scenario.print) arguments << QStringLiteral("--no-print");
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    const double limitMs = ScenarioLimitS(scenario.cards) * 1000;
    QString step;
    bool done = false;
    QByteArray pending;
    while (!done && clock.elapsed() < limitMs) {
        if (!child.waitForReadyRead(200) && child.state() == QProcess::NotRunning) break;
        pending += child.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("STEP")) {
                step = words.value(1);
            } else if (words.value(0) == QLatin1String("FIGURE") && words.size() == 3) {
                outcome.figures[words[1].toStdString()] = words[2].toDouble();
            } else if (words.value(0) == QLatin1String("UNSETTLED")) {
                outcome.problems << QStringLiteral("%1 did not settle within %2 s")
                                        .arg(words.value(1), words.value(2));
            } else if (words.value(0) == QLatin1String("WRONG")) {
                outcome.problems << line.mid(6);
            } else if (line == QLatin1String("DONE")) {
                done = true;
            }
        }
    }
    outcome.seconds = static_cast<double>(clock.elapsed()) / 1000;
    if (!done && child.state() != QProcess::NotRunning) {
        outcome.problems << QStringLiteral("%1 did not settle within %2 s (stopped)")
                                .arg(step)
                                .arg(ScenarioLimitS(scenario.cards));
    } else if (!done) {
        outcome.problems
            << QStringLiteral("%1 ended the program (exit %2)").arg(step).arg(child.exitCode());
    }
    child.kill();
    child.waitForFinished(5000);
    return outcome;
}

// Every figure by scenario name and size, for the table of growth printed at the end.
std::map<std::string, std::map<int, Outcome>>& Seen() {
    static std::map<std::string, std::map<int, Outcome>> seen;
    return seen;
}

void RunScenario(benchmark::State& state, CardScenario::Job job, CardScenario::Order order,
                 const QString& program) {
    const int cards = static_cast<int>(state.range(0));
    QTemporaryDir scratch;
    CardScenario scenario;
    scenario.job = job;
    scenario.order = order;
    scenario.cards = cards;
    scenario.cardFile = JobCardsFile(cards);
    scenario.scratch = scratch.path();
    scenario.stepLimitS = StepLimitS(cards);
    Outcome outcome;
    for (auto _ : state) {
        outcome = RunScenarioProcess(scenario, program);
        state.SetIterationTime(outcome.seconds);
    }
    for (const auto& [name, value] : outcome.figures) state.counters[name] = value;
    state.SetLabel(outcome.problems.isEmpty()
                       ? std::string("settled")
                       : outcome.problems.join(QStringLiteral("; ")).toStdString());
    Seen()[std::string(CardScenario::JobName(job)) + " " + CardScenario::OrderName(order)][cards] =
        outcome;
}

// The figures each scenario gives, in the order the table shows them.
const std::vector<std::string>& TableFigures() {
    static const std::vector<std::string> names{"first_page_s",
                                                "report_s",
                                                "report_wait_ms",
                                                "ctrl_end_wait_ms",
                                                "ctrl_home_wait_ms",
                                                "page_down_x10_wait_ms",
                                                "narrower_wait_ms",
                                                "save_s",
                                                "print_s",
                                                "count_open_s",
                                                "count_open_wait_ms",
                                                "count_f5_s",
                                                "count_f5_wait_ms",
                                                "count_lines",
                                                "rss_before_MiB",
                                                "rss_open_MiB",
                                                "rss_peak_report_MiB",
                                                "report_again_s",
                                                "first_page_again_s",
                                                "rss_peak_report_again_MiB",
                                                "rss_report_closed_MiB",
                                                "rss_window_closed_MiB",
                                                "heap_used_before_MiB",
                                                "heap_used_report_closed_MiB",
                                                "heap_free_report_closed_MiB",
                                                "heap_used_window_closed_MiB",
                                                "heap_free_window_closed_MiB"};
    return names;
}

// Each figure at each size, and its growth from the size a tenth of it (x10; 10 is linear).
void PrintGrowth() {
    std::printf("\nFigures by size, with the growth per 10x cards in brackets\n");
    for (const auto& [scenario, bySize] : Seen()) {
        std::printf("\n%s\n", scenario.c_str());
        for (const std::string& name : TableFigures()) {
            std::string row;
            const Outcome* tenth = nullptr;
            bool any = false;
            for (const auto& [cards, outcome] : bySize) {
                char cell[64];
                const auto found = outcome.figures.find(name);
                if (found == outcome.figures.end()) {
                    std::snprintf(cell, sizeof cell, "  %7d: %10s", cards, "-");
                } else {
                    any = true;
                    const auto before =
                        tenth != nullptr ? tenth->figures.find(name) : outcome.figures.end();
                    if (tenth != nullptr && before != tenth->figures.end() && before->second > 0) {
                        std::snprintf(cell, sizeof cell, "  %7d: %10.3f (x%.1f)", cards,
                                      found->second, found->second / before->second);
                    } else {
                        std::snprintf(cell, sizeof cell, "  %7d: %10.3f        ", cards,
                                      found->second);
                    }
                }
                row += cell;
                tenth = &outcome;
            }
            if (any) std::printf("  %-24s%s\n", name.c_str(), row.c_str());
        }
        for (const auto& [cards, outcome] : bySize) {
            if (!outcome.problems.isEmpty())
                std::printf("  %7d cards: %s\n", cards, qPrintable(outcome.problems.join("; ")));
        }
    }
}

void RegisterScenarios(const QString& program, const std::vector<int>& sizes) {
    using Job = CardScenario::Job;
    using Order = CardScenario::Order;
    for (const Job job : {Job::LabelReport, Job::TableReport, Job::Export, Job::Count,
                          Job::LabelAgain, Job::LabelAgainCounted}) {
        const bool ordered =
            job == Job::LabelReport || job == Job::TableReport || job == Job::Export;
        for (const Order order : {Order::AsStored, Order::TextDescending, Order::NumberAscending}) {
            if (!ordered && order != Order::AsStored) continue;
            const std::string name = std::string("BM_OnScreen/") + CardScenario::JobName(job) +
                                     "/" + CardScenario::OrderName(order);
            auto* bench = benchmark::RegisterBenchmark(
                name.c_str(), [job, order, program](benchmark::State& state) {
                    RunScenario(state, job, order, program);
                });
            for (const int size : sizes) bench->Arg(size);
            bench->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        }
    }
}

// The scenario this process is to run, from its arguments; nothing when it is the driver.
bool ParseScenario(const QStringList& arguments, CardScenario* scenario) {
    const auto value = [&](const char* option) {
        const qsizetype at = arguments.indexOf(QLatin1String(option));
        return at >= 0 ? arguments.value(at + 1) : QString();
    };
    if (!CardScenario::ParseJob(value("--scenario"), &scenario->job)) return false;
    CardScenario::ParseOrder(value("--order"), &scenario->order);
    scenario->cardFile = value("--file");
    scenario->cards = value("--cards").toInt();
    scenario->scratch = value("--scratch");
    scenario->stepLimitS = value("--step-limit").toDouble();
    scenario->print = !arguments.contains(QStringLiteral("--no-print"));
    return true;
}

bool OnX11() {
    return qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!OnX11()) {
        std::fprintf(stderr,
                     "bench_cards_onscreen measures windows on a real display: run it with "
                     "QT_QPA_PLATFORM=xcb on an X display, e.g. under "
                     "bench/onscreen/run-on-x11\n");
        return 2;
    }
    CardScenario scenario;
    if (ParseScenario(arguments, &scenario)) {
        // As the program starts.
        General::KeepFreedMemoryReturnable();
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tabulon"));
        QApplication::setOrganizationName(QStringLiteral("Morvane Soft"));
        QApplication::setQuitOnLastWindowClosed(false);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return 2;
        const int result = RunCardScenario(scenario);
        // The windows are left to the end of the process: their figures are all out.
        std::fflush(stdout);
        std::_Exit(result);
    }
    QCoreApplication app(argc, argv);
    std::vector<int> sizes{1000, 10000, 100000};
    if (const QString only = qEnvironmentVariable("TABULON_ONSCREEN_SIZES"); !only.isEmpty()) {
        sizes.clear();
        for (const QString& size : only.split(QLatin1Char(','))) sizes.push_back(size.toInt());
    }
    RegisterScenarios(QCoreApplication::applicationFilePath(), sizes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintGrowth();
    return 0;
}
