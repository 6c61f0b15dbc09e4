#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <functional>

// A scenario that might stop answering, run in a child process: this test program again, its
// tests narrowed to the scenario's, so that a hang fails the parent's test after a time limit
// instead of stopping the run. Each step prints its name before it, so that the parent can name
// the step that never returned.
namespace ChildScenario {

inline constexpr char kVariable[] = "TABULON_CHILD_SCENARIO";

// True in the child: the scenario's tests run only there.
inline bool InChild() {
    return qEnvironmentVariableIsSet(kVariable);
}

struct Outcome {
    bool Finished = false;
    int ExitCode = -1;
    QString Output;
};

// Runs the tests the gtest filter names in a child and waits for it at most limitMs.
inline Outcome Run(const QString& filter, int limitMs) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter});
    Outcome outcome;
    if (!child.waitForStarted()) return outcome;
    outcome.Finished = child.waitForFinished(limitMs);
    if (!outcome.Finished) {
        child.kill();
        child.waitForFinished();
    }
    outcome.ExitCode = child.exitCode();
    outcome.Output = QString::fromLocal8Bit(child.readAll());
    return outcome;
}

// Checks that the child ran every test of the scenario, and passed them.
inline void ExpectPassed(const Outcome& outcome, int tests) {
    ASSERT_TRUE(outcome.Finished) << "the scenario stopped answering; its last words:\n"
                                  << outcome.Output.right(3000).toStdString();
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output.toStdString();
    EXPECT_TRUE(outcome.Output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(tests)))
        << outcome.Output.toStdString();
}

// Runs one step of a scenario, its name printed before it and its time after; fails when it
// took longer than limitMs.
inline void Step(const char* name, qint64 limitMs, const std::function<void()>& step) {
    std::printf("STEP %s\n", name);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    step();
    const qint64 took = clock.elapsed();
    std::printf("DONE %s in %lld ms\n", name, static_cast<long long>(took));
    std::fflush(stdout);
    EXPECT_LT(took, limitMs) << name;
}

}  // namespace ChildScenario
