#pragma once

#include <QString>

// One run of the card tool's windows on a real display, in a process of its own: the frame,
// a card window on the file in the find view, then a report, an export or the count window,
// each step waited on until the event loop settles. What it measures goes to standard output,
// a line at a time, as the benchmark driver reads it:
//     STEP name              a step begins
//     FIGURE name value      a figure (seconds, milliseconds or MiB, as the name ends)
//     UNSETTLED name limit   the step did not settle within limit seconds
//     WRONG name what        the windows showed something other than they should
//     DONE                   every step ran
struct CardScenario {
    // LabelAgain: a label report, then a second one made while the first is shown;
    // LabelAgainCounted the same with the count window open.
    enum class Job { LabelReport, TableReport, Export, Count, LabelAgain, LabelAgainCounted };
    enum class Order { AsStored, TextDescending, NumberAscending };

    Job job = Job::LabelReport;
    Order order = Order::AsStored;
    QString cardFile;
    int cards = 0;
    QString scratch;         // a folder for the saved report and the printed pages
    double stepLimitS = 30;  // the longest any one step may take to settle
    bool print = true;       // also print the report into a PDF file

    static const char* JobName(Job job);
    static const char* OrderName(Order order);
    static bool ParseJob(const QString& text, Job* job);
    static bool ParseOrder(const QString& text, Order* order);
};

// Runs the scenario on the application's display (xcb); returns the process's exit code.
int RunCardScenario(const CardScenario& scenario);
