// The program itself on a real X display under a window manager, started as a user starts it and
// driven by keys typed through the X server (xdotool), as a keyboard types them. However a
// document window comes up (a file named on the command line, the start-up chooser, a file
// handed to the running program, File > Open and File > New, with the splash picture still up
// or gone by itself), its menus' keys work at once; an Alt key that opens no menu types nothing,
// and AltGr and plain keys type as before. These tests run only on the xcb platform (ctest runs
// them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "cards/model/CardFile.h"
#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "frame/Documents.h"

namespace {

// Starts of each kind: a start goes wrong by chance, so one start proves little.
constexpr int kStarts = 10;
// Long enough for the program, built with the sanitizers too, to start or to end.
constexpr int kProgramMs = 30000;
constexpr int kMenuMs = 5000;
// The splash picture stays 4 s after the frame has come up.
constexpr int kSplashMs = 4000;
// Long enough for a document to open once its dialog has gone, in the sanitizers' build too.
constexpr int kOpeningMs = 2000;

QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kProgramMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Keys typed through the X server, to the window that has the keyboard.
void Keys(const QStringList& keys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
    arguments << keys;
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"), arguments))
        << "xdotool key " << keys.join(QLatin1Char(' ')).toStdString();
}

void Type(const QString& text) {
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("type"), QStringLiteral("--delay"),
                                    QStringLiteral("40"), text}));
}

void Pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        Pause(50);
    }
    return true;
}

// A mapped top-level window of a program: its X id, title and window types.
struct ShownWindow {
    QString id;
    QString title;
    QString types;

    bool IsMenu() const { return types.contains(QLatin1String("MENU")); }
    bool IsSplash() const { return types.contains(QLatin1String("_NET_WM_WINDOW_TYPE_SPLASH")); }
};

QList<ShownWindow> ShownWindows(qint64 pid) {
    QList<ShownWindow> windows;
    const QString ids = RunTool(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        windows.append(
            {id, RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}),
             RunTool(QStringLiteral("xprop"),
                     {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")})});
    }
    return windows;
}

QString Titles(const QList<ShownWindow>& windows) {
    QStringList titles;
    for (const ShownWindow& window : windows) titles << QLatin1Char('"') + window.title + '"';
    return titles.join(QStringLiteral(", "));
}

QByteArray Md5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

// One run of the program, in a folder of its own: its temporary files, settings and the name
// it answers open requests under are its own, so that runs beside it never meet it.
class Tabulon {
  public:
    explicit Tabulon(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder_ + QStringLiteral("/tmp"));
        QDir().mkpath(folder_ + QStringLiteral("/config"));
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("TMPDIR"), folder_ + QStringLiteral("/tmp"));
        environment_.insert(QStringLiteral("TEMP"), folder_ + QStringLiteral("/tmp"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_ + QStringLiteral("/config"));
        environment_.insert(QStringLiteral("TABULON_LINK_SOCKET"),
                            folder_ + QStringLiteral("/link"));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(environment_);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Tabulon() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished();
    }
    Tabulon(const Tabulon&) = delete;
    Tabulon& operator=(const Tabulon&) = delete;

    // Starts the program and waits for its frame to show.
    bool Start(const QStringList& arguments) {
        program_.start(QStringLiteral(TABULON_PROGRAM), arguments);
        if (!program_.waitForStarted(kProgramMs)) return false;
        return WaitForWindow([&](const ShownWindow& window) {
            if (!window.title.startsWith(QLatin1String("Tabulon Plus"))) return false;
            frame_ = window.id;
            return true;
        });
    }

    // Hands files to the running program as a user's second start does; true when that start
    // handed them over and ended.
    bool Hand(const QStringList& files) {
        QProcess second;
        second.setProcessEnvironment(environment_);
        second.start(QStringLiteral(TABULON_PROGRAM), files);
        return second.waitForFinished(kProgramMs) && second.exitStatus() == QProcess::NormalExit &&
               second.exitCode() == 0;
    }

    QList<ShownWindow> Windows() const { return ShownWindows(program_.processId()); }

    bool WaitForWindow(const std::function<bool(const ShownWindow&)>& wanted,
                       int ms = kProgramMs) const {
        return WaitFor(
            [&] {
                const QList<ShownWindow> windows = Windows();
                return std::any_of(windows.begin(), windows.end(), wanted);
            },
            ms);
    }

    bool WaitForTitle(const QString& title) const {
        return WaitForWindow([&](const ShownWindow& window) { return window.title == title; });
    }

    // A window that asks something: neither the frame, the splash picture nor a menu.
    bool QuestionShown() const {
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(), [&](const ShownWindow& window) {
            return window.id != frame_ && !window.IsSplash() && !window.IsMenu();
        });
    }

    bool MenuShown() const {
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(),
                           [](const ShownWindow& window) { return window.IsMenu(); });
    }

    // Waits until the splash picture has gone by itself.
    bool WaitForSplashToGo() const {
        return WaitFor(
            [&] {
                const QList<ShownWindow> windows = Windows();
                return std::none_of(windows.begin(), windows.end(),
                                    [](const ShownWindow& window) { return window.IsSplash(); });
            },
            kProgramMs);
    }

    bool Running() const { return program_.state() != QProcess::NotRunning; }

    // Closes the frame as the window manager's Alt+F4 does and waits for the program to end;
    // fails, naming what it shows, when it asks anything instead (a document it thinks changed).
    void CloseWithoutQuestions() {
        Keys({QStringLiteral("alt+F4")});
        const bool ended =
            WaitFor([&] { return program_.waitForFinished(0) || QuestionShown(); }, kProgramMs);
        if (!ended || Running()) {
            ADD_FAILURE() << "closing asked a question instead of ending: "
                          << Titles(Windows()).toStdString();
            return;
        }
        EXPECT_EQ(QProcess::NormalExit, program_.exitStatus());
        EXPECT_EQ(0, program_.exitCode());
    }

  private:
    QString folder_;
    QProcessEnvironment environment_;
    QProcess program_;
    QString frame_;  // the X window of the frame
};

class ProgramOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
        ASSERT_TRUE(folder_.isValid());
        // The pointer where no window shows, so that no tool tip comes up and nothing takes the
        // keyboard by it.
        ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QStringLiteral("1279"),
                                        QStringLiteral("1023")}));
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // A class's card file in a view of its own: 1,000 cards written by the stock sqlite3.
    QString ClassFile(const QString& name, int16_t view) const {
        const QString path = Path(name);
        QFile::remove(path);
        CardFile::CreateNewDataBase(path, view);
        bool ok = false;
        TestSupport::RunStockSqlite(
            path,
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO Tabulon_Card(CardName, FreeText, Field1, Field2) "
                "SELECT printf('Pupil %04d', i), '{\\rtf1 Reads well\\par}', 'Class ' || (i % 30), "
                "i FROM n;"),
            &ok);
        EXPECT_TRUE(ok);
        return path;
    }

    // What the cards hold (the program adds sort keys of its own to a file sqlite3 wrote).
    static QString Cards(const QString& path) {
        return TestSupport::RunStockSqlite(
            path, QStringLiteral("SELECT CardName, FreeText, Field1, Field2 FROM Tabulon_Card "
                                 "ORDER BY rowid;"));
    }

    // A copy of a fixture that the run may change.
    QString Copy(const QString& fixture, const QString& name) const {
        const QString path = Path(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestSupport::DataPath(fixture), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    // The menu of the key opens, and Esc twice closes it and leaves the menu bar.
    static void ExpectMenu(const Tabulon& program, const QString& key, const std::string& where) {
        Keys({key});
        EXPECT_TRUE(WaitFor([&] { return program.MenuShown(); }, kMenuMs))
            << key.toStdString() << " opened no menu " << where;
        Keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
        EXPECT_TRUE(WaitFor([&] { return !program.MenuShown(); }, kMenuMs));
    }

    // Starts the program with a document on its command line, waits until its window has come
    // up (on even starts also until the splash picture has gone by itself), opens a menu by its
    // key and closes the program: it must end without asking, the document unchanged.
    void StartWithDocument(const QString& path, const QString& menuKey, int start,
                           const std::function<QString()>& content) {
        const std::string where = "in start " + std::to_string(start + 1) + " of " +
                                  QFileInfo(path).fileName().toStdString();
        SCOPED_TRACE(where);
        const QString before = content();
        Tabulon program(Path(QStringLiteral("run%1").arg(start)));
        ASSERT_TRUE(program.Start({path}));
        if (start % 2 == 0) {
            ASSERT_TRUE(program.WaitForSplashToGo());
            Pause(500);
        } else {
            // The document opens once the splash picture is up, which stays 4 s.
            ASSERT_TRUE(
                program.WaitForWindow([](const ShownWindow& window) { return window.IsSplash(); }));
            Pause(kSplashMs / 2);
        }
        ExpectMenu(program, menuKey, where);
        program.CloseWithoutQuestions();
        EXPECT_EQ(before, content()) << "the document changed " << where;
    }

    // Starts of a copy of a fixture made afresh each time, its bytes unchanged at the end.
    void StartEachTimeWithACopy(const QString& fixture, const QString& name,
                                const QString& menuKey) {
        for (int start = 0; start < kStarts; ++start) {
            const QString path = Copy(fixture, name);
            StartWithDocument(path, menuKey, start, [&] { return QString::fromLatin1(Md5(path)); });
        }
    }

    QTemporaryDir folder_;
};

}  // namespace

TEST_F(ProgramOnX11, ACardFileNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    const int16_t views[] = {kCardFindView, kCardCardView, kCardPictureView};
    for (int start = 0; start < kStarts; ++start) {
        const QString path = ClassFile(QStringLiteral("class.tbr"), views[start % 3]);
        StartWithDocument(path, QStringLiteral("alt+v"), start, [&] { return Cards(path); });
    }
}

TEST_F(ProgramOnX11, ASheetNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    StartEachTimeWithACopy(QStringLiteral("sheet/number-b2.tbg"), QStringLiteral("marks.tbg"),
                           QStringLiteral("alt+f"));
}

TEST_F(ProgramOnX11, AGraphNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    StartEachTimeWithACopy(QStringLiteral("graph/FruitSales.tbh"), QStringLiteral("four.tbh"),
                           QStringLiteral("alt+f"));
}

// The chooser that a start without a file offers, its Open button, the file typed into the open
// box: the card window that comes up takes its menus' keys.
TEST_F(ProgramOnX11, AFileOpenedFromTheStartUpChooserOpensItsMenusByTheirKeys) {
    for (int start = 0; start < kStarts; ++start) {
        const std::string where = "in start " + std::to_string(start + 1);
        SCOPED_TRACE(where);
        const QString path = ClassFile(QStringLiteral("chosen.tbr"), kCardFindView);
        const QString before = Cards(path);
        Tabulon program(Path(QStringLiteral("run%1").arg(start)));
        ASSERT_TRUE(program.Start({}));
        ASSERT_TRUE(program.WaitForTitle(QStringLiteral("New File")));
        Keys({QStringLiteral("alt+o")});
        ASSERT_TRUE(program.WaitForTitle(QStringLiteral("Open")));
        Type(path);
        Keys({QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return program.Windows().size() == 1; }, kProgramMs))
            << Titles(program.Windows()).toStdString();
        Pause(kOpeningMs);
        ExpectMenu(program, QStringLiteral("alt+v"), where);
        program.CloseWithoutQuestions();
        EXPECT_EQ(before, Cards(path));
    }
}

// One running program, its documents coming up each way in turn: a file handed to it by a
// second start while another program has the keyboard, File > Open, and File > New with the
// chooser's new graph.
TEST_F(ProgramOnX11, EveryWayAWindowComesUpItTakesItsMenusKeys) {
    const QString cards = ClassFile(QStringLiteral("class.tbr"), kCardCardView);
    const QString sheet = Copy(QStringLiteral("sheet/number-b2.tbg"), QStringLiteral("marks.tbg"));
    const QString graph = Copy(QStringLiteral("graph/FruitSales.tbh"), QStringLiteral("four.tbh"));
    const QString cardsBefore = Cards(cards);
    const QByteArray sheetBefore = Md5(sheet);
    const QByteArray graphBefore = Md5(graph);

    Tabulon program(Path(QStringLiteral("run")));
    ASSERT_TRUE(program.Start({cards}));
    ASSERT_TRUE(program.WaitForSplashToGo());
    ExpectMenu(program, QStringLiteral("alt+r"), "in the card window named at the start");

    {
        // Another program's window has the keyboard when the second start hands the sheet over.
        QProcess other;
        other.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-geometry"), QStringLiteral("300x80+900+800"),
                     QStringLiteral("Another program")});
        ASSERT_TRUE(other.waitForStarted(kProgramMs));
        QString window;
        ASSERT_TRUE(WaitFor(
            [&] {
                window = RunTool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--class"), QStringLiteral("Xmessage")});
                return !window.isEmpty();
            },
            kProgramMs));
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        ASSERT_TRUE(program.Hand({sheet}));
        Pause(kOpeningMs);
        ExpectMenu(program, QStringLiteral("alt+o"), "in the sheet handed to the running program");
        other.kill();
        other.waitForFinished();
    }

    Keys({QStringLiteral("alt+f"), QStringLiteral("o")});
    ASSERT_TRUE(program.WaitForTitle(QStringLiteral("Open")));
    Type(graph);
    Keys({QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return program.Windows().size() == 1; }, kProgramMs));
    Pause(kOpeningMs);
    ExpectMenu(program, QStringLiteral("alt+g"), "in the graph opened by File > Open");

    Keys({QStringLiteral("alt+f"), QStringLiteral("n")});
    ASSERT_TRUE(program.WaitForTitle(QStringLiteral("New File")));
    Keys({QStringLiteral("alt+h")});
    ASSERT_TRUE(WaitFor([&] { return program.Windows().size() == 1; }, kProgramMs));
    Pause(kOpeningMs);
    ExpectMenu(program, QStringLiteral("alt+d"), "in the new graph of File > New");

    program.CloseWithoutQuestions();
    EXPECT_EQ(cardsBefore, Cards(cards));
    EXPECT_EQ(sheetBefore, Md5(sheet));
    EXPECT_EQ(graphBefore, Md5(graph));
}

// An Alt key that opens no menu of the window types nothing into its field; the same field
// still takes AltGr's characters, which the question on closing then shows. Return ends each
// entry, as a sheet's cell keeps a letter only once it is entered.
TEST_F(ProgramOnX11, AnAltKeyThatOpensNoMenuTypesNothing) {
    struct Row {
        const char* name;
        const char* fixture;  // none: a class's card file
        const char* unclaimedKey;
    };
    const Row rows[] = {{"class.tbr", nullptr, "alt+q"},
                        {"marks.tbg", "sheet/number-b2.tbg", "alt+v"},
                        {"four.tbh", "graph/FruitSales.tbh", "alt+v"}};
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        const QString path = row.fixture == nullptr ? ClassFile(name, kCardFindView)
                                                    : Copy(QString::fromLatin1(row.fixture), name);
        const auto content = [&] {
            return row.fixture == nullptr ? Cards(path) : QString::fromLatin1(Md5(path));
        };
        const QString before = content();
        {
            Tabulon program(Path(QStringLiteral("run%1").arg(run++)));
            ASSERT_TRUE(program.Start({path}));
            ASSERT_TRUE(program.WaitForSplashToGo());
            Keys({QString::fromLatin1(row.unclaimedKey)});
            Pause(300);
            EXPECT_FALSE(program.MenuShown());
            Keys({QStringLiteral("Return")});
            program.CloseWithoutQuestions();
        }
        EXPECT_EQ(before, content()) << row.unclaimedKey << " typed into the document";

        // With a German layout, "@" is AltGr+Q.
        Tabulon program(Path(QStringLiteral("run%1").arg(run++)));
        ASSERT_TRUE(program.Start({path}));
        ASSERT_TRUE(program.WaitForSplashToGo());
        ASSERT_EQ(0, QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("de")}));
        Type(QStringLiteral("@"));
        ASSERT_EQ(0, QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
        Keys({QStringLiteral("Return"), QStringLiteral("alt+F4")});
        EXPECT_TRUE(WaitFor([&] { return program.QuestionShown(); }, kMenuMs))
            << "AltGr+Q typed nothing: closing asked no question";
    }
}
