// The program itself on a real X display under a window manager, started as a user starts it and
// driven by keys and clicks sent through the X server (xdotool), as a keyboard and a mouse send
// them. However a document window comes up (a file named on the command line, the start-up
// chooser, a file handed to the running program, File > Open and File > New, with the splash
// picture still up or gone by itself), its menus' keys work at once; a start whose files cannot
// all be opened shows their messages for as long as the user leaves them up and goes on with
// those that opened; closing or hiding a document hands the keyboard to the one used last; an
// Alt key that opens no menu types nothing, and AltGr and plain keys type as before. These tests
// run only on the xcb platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
//
// Every wait is for something the program shows, with a deadline long enough for a busy machine
// and the sanitizers' build; the only fixed pause is the one in which a menu must not come up.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <vector>

#include "cards/model/CardFile.h"
#include "cards/model/FieldKind.h"
#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "frame/Documents.h"

namespace {

// Starts of each kind: a start goes wrong by chance, so one start proves little.
constexpr int kStarts = 10;
// How long anything awaited may take, on a busy machine and in the sanitizers' build too: the
// program to start or end, a document to open, a window or a menu to show or go.
constexpr int kProgramMs = 30000;

QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kProgramMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

testing::AssertionResult Xdotool(const QStringList& arguments) {
    if (QProcess::execute(QStringLiteral("xdotool"), arguments) == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << " failed";
}

// Keys typed through the X server, to the window that has the keyboard.
testing::AssertionResult Keys(const QStringList& keys) {
    return Xdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys);
}

testing::AssertionResult Type(const QString& text) {
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

// A click at a point of an X window; the pointer then goes back where no window shows, so that
// no tool tip comes up.
testing::AssertionResult Click(const QString& window, const QPoint& point) {
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                    QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("1279"),
                    QStringLiteral("1023")});
}

void Pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

bool WaitFor(const std::function<bool()>& done, int ms = kProgramMs) {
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

// The display's keyboard layout for as long as it lives, the US layout again afterwards.
class KeyboardLayout {
  public:
    explicit KeyboardLayout(QString layout) : layout_(std::move(layout)) {}
    ~KeyboardLayout() { QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); }
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    bool Set() const { return QProcess::execute(QStringLiteral("setxkbmap"), {layout_}) == 0; }

  private:
    QString layout_;
};

QByteArray Md5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

// A pixel of the active document window's title bar: the frame draws the active sub-window's
// title bar in the highlight colour (shaded from top to bottom), the others in the window colour.
bool IsHighlight(QRgb pixel, const QColor& highlight) {
    const int red = qRed(pixel);
    const int green = qGreen(pixel);
    const int blue = qBlue(pixel);
    constexpr int kShade = 40;
    return std::abs(red - highlight.red()) <= kShade &&
           std::abs(green - highlight.green()) <= kShade &&
           std::abs(blue - highlight.blue()) <= kShade && blue - red >= 80;
}

// The widest stretch of a row of an image in the highlight colour, taking gaps as wide as a
// caption as part of it; empty when the row has none.
QRect HighlightInRow(const QImage& image, int y, const QColor& highlight) {
    constexpr int kGap = 120;
    QRect widest;
    int first = -1;
    int last = -1;
    const auto close = [&] {
        if (first >= 0 && last - first + 1 > widest.width()) {
            widest = QRect(first, y, last - first + 1, 1);
        }
    };
    for (int x = 0; x < image.width(); ++x) {
        if (!IsHighlight(image.pixel(x, y), highlight)) continue;
        if (first < 0 || x - last > kGap) {
            close();
            first = x;
        }
        last = x;
    }
    close();
    return widest;
}

// The title bar that a frame window shows active, in the frame's coordinates: the rows of the
// window's image that are the highlight colour across the width of a title bar; empty when no
// document window shows active. (The frame's own title bar is the window manager's, outside.)
QRect ActiveTitleBar(const QString& frame) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QImage image = screen->grabWindow(frame.toULongLong()).toImage();
    const QColor highlight =
        QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    constexpr int kBarWidth = 200;
    constexpr int kBarHeight = 12;
    QRect bar;
    for (int y = 0; y < image.height(); ++y) {
        const QRect row = HighlightInRow(image, y, highlight);
        if (row.width() >= kBarWidth) {
            bar = bar.isNull() ? row : bar.united(row);
        } else if (!bar.isNull()) {
            if (bar.height() >= kBarHeight) return bar;
            bar = QRect();
        }
    }
    return bar.height() >= kBarHeight ? bar : QRect();
}

// Whether two title bars found are those of one document window: their tops in one place, and
// one of their ends (a window laid over another may hide the rest of its bar).
bool SameTitleBar(const QRect& a, const QRect& b) {
    constexpr int kSlack = 6;
    return std::abs(a.top() - b.top()) <= kSlack &&
           (std::abs(a.left() - b.left()) <= kSlack || std::abs(a.right() - b.right()) <= kSlack);
}

std::string Describe(const QRect& bar) {
    if (bar.isNull()) return "none";
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(bar.width())
        .arg(bar.height())
        .arg(bar.left())
        .arg(bar.top())
        .toStdString();
}

bool AnyOf(const QList<QRect>& bars, const QRect& bar) {
    return std::any_of(bars.begin(), bars.end(),
                       [&](const QRect& other) { return SameTitleBar(other, bar); });
}

// A place on a title bar to click: beside the icon, away from the caption and the buttons.
QPoint OnTitleBar(const QRect& bar) {
    return {bar.left() + bar.width() / 5, bar.center().y()};
}

// A place inside the document window of a title bar, well below the bar: a window opened later
// may lie over the bar itself.
QPoint InsideWindowOf(const QRect& bar) {
    return {bar.left() + bar.width() / 5, bar.bottom() + 150};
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
    const QString& Frame() const { return frame_; }

    // Waits for a condition while the program runs; fails at once when it has ended.
    testing::AssertionResult Await(const std::function<bool()>& done, const char* what,
                                   int ms = kProgramMs) const {
        bool ended = false;
        const bool met = WaitFor(
            [&] {
                ended = !Running();
                return ended || done();
            },
            ms);
        if (met && !ended) return testing::AssertionSuccess();
        if (ended) {
            return testing::AssertionFailure()
                   << "the program ended (exit status " << program_.exitCode() << ", "
                   << (program_.exitStatus() == QProcess::CrashExit ? "crashed" : "normally")
                   << ") while awaiting " << what;
        }
        return testing::AssertionFailure()
               << "no " << what << "; shown: " << Titles(Windows()).toStdString();
    }

    bool WaitForWindow(const std::function<bool(const ShownWindow&)>& wanted) const {
        return WaitFor([&] {
            const QList<ShownWindow> windows = Windows();
            return std::any_of(windows.begin(), windows.end(), wanted);
        });
    }

    bool WaitForTitle(const QString& title) const {
        return WaitForWindow([&](const ShownWindow& window) { return window.title == title; });
    }

    // The X window that has the keyboard.
    static QString ActiveWindow() {
        return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    }

    // The title bar of the document window that is active while the frame has the keyboard;
    // empty when the frame lacks the keyboard or shows no document window active.
    QRect ActiveDocument() const {
        if (ActiveWindow() != frame_) return {};
        return ActiveTitleBar(frame_);
    }

    // Waits until a document window other than those of the bars given is the active one, with
    // the frame having the keyboard; its title bar goes to bar.
    testing::AssertionResult AwaitActiveDocument(QRect* bar, const QList<QRect>& others = {},
                                                 int ms = kProgramMs) const {
        QRect found;
        testing::AssertionResult result = Await(
            [&] {
                found = ActiveDocument();
                if (found.isNull() || AnyOf(others, found)) return false;
                *bar = found;
                return true;
            },
            "document window active with the keyboard", ms);
        if (!result && Running()) {
            result << "; the active title bar found: " << Describe(found) << ", the frame "
                   << (ActiveWindow() == frame_ ? "has" : "lacks") << " the keyboard; "
                   << KeepFrameImage();
        }
        return result;
    }

    // The frame as it shows, kept for people to look at.
    std::string KeepFrameImage() const {
        const QString path = TestSupport::ArtefactPath(
            QStringLiteral("ProgramOnX11-%1.png")
                .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .replace(QLatin1Char('/'), QLatin1Char('-')));
        QGuiApplication::primaryScreen()->grabWindow(frame_.toULongLong()).save(path);
        return "the frame's picture: " + path.toStdString();
    }

    // Waits until the document window of that title bar is the active one.
    testing::AssertionResult AwaitActive(const QRect& bar) const {
        return Await([&] { return SameTitleBar(ActiveDocument(), bar); },
                     "active document window at the title bar awaited");
    }

    // A window that asks something: neither the frame, the splash picture nor a menu.
    bool QuestionShown() const {
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(),
                           [&](const ShownWindow& window) { return IsQuestion(window); });
    }

    // A question that has the keyboard.
    bool QuestionActive() const {
        const QString active = ActiveWindow();
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(), [&](const ShownWindow& window) {
            return window.id == active && IsQuestion(window);
        });
    }

    bool MenuShown() const {
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(),
                           [](const ShownWindow& window) { return window.IsMenu(); });
    }

    bool SplashShown() const {
        const QList<ShownWindow> windows = Windows();
        return std::any_of(windows.begin(), windows.end(),
                           [](const ShownWindow& window) { return window.IsSplash(); });
    }

    // Waits until the splash picture has gone by itself, which it does only once the program
    // lets events through (a long opening lets them through at its end).
    testing::AssertionResult AwaitSplashGone(int ms = kProgramMs) const {
        return Await([&] { return !SplashShown(); }, "end of the splash picture", ms);
    }

    bool Running() const {
        program_.waitForFinished(0);  // QProcess learns of the end only when asked
        return program_.state() != QProcess::NotRunning;
    }

    // Closes the frame as the window manager's Alt+F4 does and waits for the program to end;
    // fails, naming what it shows, when it asks anything instead (a document it thinks changed).
    void CloseWithoutQuestions() {
        ASSERT_TRUE(Keys({QStringLiteral("alt+F4")}));
        const bool ended = WaitFor([&] { return program_.waitForFinished(0) || QuestionShown(); });
        if (!ended || Running()) {
            ADD_FAILURE() << "closing asked a question instead of ending: "
                          << Titles(Windows()).toStdString();
            return;
        }
        EXPECT_EQ(QProcess::NormalExit, program_.exitStatus());
        EXPECT_EQ(0, program_.exitCode());
    }

  private:
    bool IsQuestion(const ShownWindow& window) const {
        return window.id != frame_ && !window.IsSplash() && !window.IsMenu();
    }

    QString folder_;
    QProcessEnvironment environment_;
    mutable QProcess program_;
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
        ASSERT_TRUE(
            Xdotool({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")}));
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

    // A card file in the find view whose list field offers that many choices, each of which the
    // card window puts into the field's list as it opens the file.
    QString CardFileWithChoices(const QString& name, int choices) const {
        const QString path = Path(name);
        QFile::remove(path);
        CardFile::CreateNewDataBase(path, kCardFindView);
        QStringList offered;
        for (int i = 1; i <= choices; ++i)
            offered << QStringLiteral("Choice %1").arg(i, 6, 10, QLatin1Char('0'));
        auto file = CardFile::OpenDatabase(path, false);
        jet::TableDef table = file->MainTableDef();
        const jet::Properties properties =
            table.AppendField(CardFile::ColumnSpecFor(QStringLiteral("Field7"), FieldKind::kList))
                .FieldProperties();
        const std::pair<const char*, QVariant> values[] = {
            {"FieldType", QVariant::fromValue<qint32>(FieldKind::kList)},
            {"FieldLabel", QStringLiteral("Choice")},
            {"LabelLeft", QVariant::fromValue<qint16>(120)},
            {"LabelTop", QVariant::fromValue<qint32>(6660)},
            {"LabelWidth", QVariant::fromValue<qint16>(2655)},
            {"FieldLeft", QVariant::fromValue<qint16>(2880)},
            {"FieldTop", QVariant::fromValue<qint32>(6600)},
            {"FieldWidth", QVariant::fromValue<qint16>(2000)},
            {"FieldVisible", true},
            {"FieldChoices", offered.join(QLatin1Char(','))},
        };
        for (const auto& [property, value] : values) {
            CardFile::SetProperty(properties, QString::fromLatin1(property), value);
        }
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

    // A file of that name holding that text.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(bytes.size(), file.write(bytes));
        return path;
    }

    // The menu of the key opens, and Esc twice closes it and leaves the menu bar.
    static void ExpectMenu(const Tabulon& program, const QString& key, const std::string& where) {
        ASSERT_TRUE(Keys({key}));
        EXPECT_TRUE(program.Await([&] { return program.MenuShown(); }, "menu"))
            << key.toStdString() << " opened no menu " << where;
        ASSERT_TRUE(Keys({QStringLiteral("Escape"), QStringLiteral("Escape")}));
        EXPECT_TRUE(program.Await([&] { return !program.MenuShown(); }, "menu to close"));
    }

    // Starts the program with a document on its command line and opens a menu of the document
    // by its key, one that the frame's own menus do not answer: on even starts once the splash
    // picture has gone by itself, on odd ones while it is still up over the document. The
    // program must then end without asking, the document unchanged.
    void StartWithDocument(const QString& path, const QString& menuKey, int start,
                           const std::function<QString()>& content) {
        const std::string where = "in start " + std::to_string(start + 1) + " of " +
                                  QFileInfo(path).fileName().toStdString();
        SCOPED_TRACE(where);
        const QString before = content();
        Tabulon program(Path(QStringLiteral("run%1").arg(start)));
        ASSERT_TRUE(program.Start({path}));
        QRect bar;
        if (start % 2 == 0) {
            ASSERT_TRUE(program.AwaitSplashGone());
            ASSERT_TRUE(program.AwaitActiveDocument(&bar));
        } else {
            ASSERT_TRUE(program.Await(
                [&] { return program.SplashShown() && !program.ActiveDocument().isNull(); },
                "document window active under the splash picture"));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, menuKey, where));
        ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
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

    // Three sheets, the first named at the start and the others handed to the running program
    // one after the other; each comes up active, where the frame placed it. Their title bars go
    // to bars, and the work of the test then begins in the second one: a click into its grid
    // and a number entered.
    void OpenThreeSheetsAndWorkInTheSecond(Tabulon& program, const QStringList& sheets,
                                           QList<QRect>* bars) {
        ASSERT_TRUE(program.Start({sheets[0]}));
        ASSERT_TRUE(program.AwaitSplashGone());
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                ASSERT_TRUE(program.Hand({sheets[i]}));
            }
            QRect bar;
            ASSERT_TRUE(program.AwaitActiveDocument(&bar, *bars)) << "sheet " << i + 1;
            bars->append(bar);
        }
        ASSERT_TRUE(Click(program.Frame(), InsideWindowOf(bars->at(1))));
        ASSERT_TRUE(program.AwaitActive(bars->at(1)));
        ASSERT_TRUE(Type(QStringLiteral("12")));
        ASSERT_TRUE(Keys({QStringLiteral("Return")}));
    }

    // The keys typed next go to the second sheet: a number entered there and saved by Ctrl+S
    // changes its file only.
    void ExpectTheKeysInTheSecond(const Tabulon& program, const QStringList& sheets,
                                  const QList<QByteArray>& before) {
        ASSERT_TRUE(Type(QStringLiteral("34")));
        ASSERT_TRUE(Keys({QStringLiteral("Return"), QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(program.Await([&] { return Md5(sheets[1]) != before[1]; },
                                  "the second sheet saved by its key"));
        EXPECT_EQ(before[0], Md5(sheets[0])) << "the first sheet took the keys";
        EXPECT_EQ(before[2], Md5(sheets[2]));
    }

    QStringList ThreeSheets(QList<QByteArray>* before) const {
        QStringList sheets;
        for (const char* name : {"one.tbg", "two.tbg", "three.tbg"}) {
            sheets << Copy(QStringLiteral("sheet/number-b2.tbg"), QString::fromLatin1(name));
            before->append(Md5(sheets.back()));
        }
        return sheets;
    }

    QTemporaryDir folder_;
};

// The keys of the menus that only one kind of document has: the sheet's Format, the plotter's
// Graph and Data, the card window's View and Record.
const QString kSheetFormat = QStringLiteral("alt+o");
const QString kGraphGraph = QStringLiteral("alt+g");
const QString kGraphData = QStringLiteral("alt+d");
const QString kCardView = QStringLiteral("alt+v");
const QString kCardRecord = QStringLiteral("alt+r");
const QString kFrameFile = QStringLiteral("alt+f");

// The files a start names.
enum class Named {
    MissingCardFile,
    LetterNamedAsASheet,  // not what its name says
    NotesNamedAsAGraph,
    BytesNamedAsACardFile,
    Sheet,
    SlowCardFile,  // opens slower than the splash picture stays
    FileOfNoKnownKind,
};

struct UnopenedStartRow {
    const char* name;
    std::vector<Named> files;
    int messages;         // how many files cannot be opened, each with its message
    const char* menuKey;  // of a document that opened, else of the frame
};

void PrintTo(const UnopenedStartRow& row, std::ostream* out) {
    *out << row.name;
}

// A start whose files cannot all be opened, or whose file opens slowly.
class UnopenedStart : public ProgramOnX11, public ::testing::WithParamInterface<UnopenedStartRow> {
  protected:
    QString Make(Named file) {
        switch (file) {
            case Named::MissingCardFile:
                return Path(QStringLiteral("missing.tbr"));
            case Named::LetterNamedAsASheet:
                return Write(QStringLiteral("letter.tbg"), "Dear parents,\r\nthe trip is on.\r\n");
            case Named::NotesNamedAsAGraph:
                return Write(QStringLiteral("notes.tbh"), "[Notes]\r\nTrip=Monday\r\n");
            case Named::BytesNamedAsACardFile: {
                QByteArray bytes(4096, '\0');
                for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
                return Write(QStringLiteral("class.tbr"), bytes);
            }
            case Named::Sheet:
                return Copy(QStringLiteral("sheet/number-b2.tbg"), QStringLiteral("marks.tbg"));
            case Named::SlowCardFile:
                return CardFileWithChoices(QStringLiteral("choices.tbr"), kSlowChoices);
            case Named::FileOfNoKnownKind:
                return Write(QStringLiteral("plan.txt"), "Monday: the trip\r\n");
        }
        return {};
    }

    // Enough choices for the card window to take longer to open than the splash picture stays:
    // about 10 s in the release build.
    static constexpr int kSlowChoices = 75000;
    // How long that opening may take on a busy machine, in the sanitizers' build too.
    static constexpr int kSlowOpeningMs = 240000;
};

}  // namespace

TEST_F(ProgramOnX11, ACardFileNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    const int16_t views[] = {kCardFindView, kCardCardView, kCardPictureView};
    for (int start = 0; start < kStarts; ++start) {
        const QString path = ClassFile(QStringLiteral("class.tbr"), views[start % 3]);
        StartWithDocument(path, kCardView, start, [&] { return Cards(path); });
    }
}

TEST_F(ProgramOnX11, ASheetNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    StartEachTimeWithACopy(QStringLiteral("sheet/number-b2.tbg"), QStringLiteral("marks.tbg"),
                           kSheetFormat);
}

TEST_F(ProgramOnX11, AGraphNamedOnTheCommandLineOpensItsMenusByTheirKeys) {
    StartEachTimeWithACopy(QStringLiteral("graph/FruitSales.tbh"), QStringLiteral("four.tbh"),
                           kGraphGraph);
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
        ASSERT_TRUE(Keys({QStringLiteral("alt+o")}));
        ASSERT_TRUE(program.WaitForTitle(QStringLiteral("Open")));
        ASSERT_TRUE(Type(path));
        ASSERT_TRUE(Keys({QStringLiteral("Return")}));
        QRect bar;
        ASSERT_TRUE(program.AwaitActiveDocument(&bar));
        ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, kCardView, where));
        ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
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
    ASSERT_TRUE(program.AwaitSplashGone());
    QList<QRect> bars(1);
    ASSERT_TRUE(program.AwaitActiveDocument(&bars.back()));
    ASSERT_NO_FATAL_FAILURE(
        ExpectMenu(program, kCardRecord, "in the card window named at the start"));

    {
        // Another program's window has the keyboard when the second start hands the sheet over.
        QProcess other;
        other.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-geometry"), QStringLiteral("300x80+900+800"),
                     QStringLiteral("Another program")});
        ASSERT_TRUE(other.waitForStarted(kProgramMs));
        QString window;
        ASSERT_TRUE(WaitFor([&] {
            window = RunTool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--class"), QStringLiteral("Xmessage")});
            return !window.isEmpty();
        }));
        ASSERT_TRUE(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        ASSERT_TRUE(program.Hand({sheet}));
        bars.append(QRect());
        ASSERT_TRUE(program.AwaitActiveDocument(&bars.back(), bars.mid(0, bars.size() - 1)));
        ASSERT_NO_FATAL_FAILURE(
            ExpectMenu(program, kSheetFormat, "in the sheet handed to the running program"));
        other.kill();
        other.waitForFinished();
    }

    ASSERT_TRUE(Keys({QStringLiteral("alt+f"), QStringLiteral("o")}));
    ASSERT_TRUE(program.WaitForTitle(QStringLiteral("Open")));
    ASSERT_TRUE(Type(graph));
    ASSERT_TRUE(Keys({QStringLiteral("Return")}));
    bars.append(QRect());
    ASSERT_TRUE(program.AwaitActiveDocument(&bars.back(), bars.mid(0, bars.size() - 1)));
    ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, kGraphGraph, "in the graph opened by File > Open"));

    ASSERT_TRUE(Keys({QStringLiteral("alt+f"), QStringLiteral("n")}));
    ASSERT_TRUE(program.WaitForTitle(QStringLiteral("New File")));
    ASSERT_TRUE(Keys({QStringLiteral("alt+h")}));
    bars.append(QRect());
    ASSERT_TRUE(program.AwaitActiveDocument(&bars.back(), bars.mid(0, bars.size() - 1)));
    ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, kGraphData, "in the new graph of File > New"));

    ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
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
        QRect bar;
        {
            Tabulon program(Path(QStringLiteral("run%1").arg(run++)));
            ASSERT_TRUE(program.Start({path}));
            ASSERT_TRUE(program.AwaitSplashGone());
            ASSERT_TRUE(program.AwaitActiveDocument(&bar));
            ASSERT_TRUE(Keys({QString::fromLatin1(row.unclaimedKey)}));
            // No menu to await: a menu that is to come up has done so well within this.
            Pause(300);
            EXPECT_FALSE(program.MenuShown());
            ASSERT_TRUE(Keys({QStringLiteral("Return")}));
            ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
        }
        EXPECT_EQ(before, content()) << row.unclaimedKey << " typed into the document";

        // With a German layout, "@" is AltGr+Q. The layout is the display's before the program
        // starts: a layout switched while it runs reaches it some time after the switch, and a
        // key typed before that is read by the layout before.
        const KeyboardLayout german(QStringLiteral("de"));
        ASSERT_TRUE(german.Set());
        Tabulon program(Path(QStringLiteral("run%1").arg(run++)));
        ASSERT_TRUE(program.Start({path}));
        ASSERT_TRUE(program.AwaitSplashGone());
        ASSERT_TRUE(program.AwaitActiveDocument(&bar));
        ASSERT_TRUE(Type(QStringLiteral("@")));
        ASSERT_TRUE(Keys({QStringLiteral("Return"), QStringLiteral("alt+F4")}));
        EXPECT_TRUE(program.Await([&] { return program.QuestionShown(); }, "question on closing"))
            << "AltGr+Q typed nothing: closing asked no question";
    }
}

// Three sheets open, the user works in the second, brings the third to the front and closes it
// by its File > Close: the second has the keyboard again, not the first one opened.
TEST_F(ProgramOnX11, ClosingADocumentHandsTheKeyboardToTheOneUsedLast) {
    QList<QByteArray> before;
    const QStringList sheets = ThreeSheets(&before);
    Tabulon program(Path(QStringLiteral("run")));
    QList<QRect> bars;
    ASSERT_NO_FATAL_FAILURE(OpenThreeSheetsAndWorkInTheSecond(program, sheets, &bars));
    ASSERT_TRUE(Click(program.Frame(), OnTitleBar(bars[2])));
    ASSERT_TRUE(program.AwaitActive(bars[2]));
    ASSERT_TRUE(Keys({QStringLiteral("alt+f"), QStringLiteral("c")}));
    ASSERT_TRUE(program.AwaitActive(bars[1]));
    ASSERT_NO_FATAL_FAILURE(ExpectTheKeysInTheSecond(program, sheets, before));
    ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
}

// Three sheets open, the user works in the second and makes a new card file (File > New): the
// card window hides itself while it asks for the file's name, and the second sheet is the active
// document behind the question. Given up, the new card window goes and the second has the
// keyboard again; a name given, the card window comes up active and, once closed, leaves the
// keyboard to the second again.
TEST_F(ProgramOnX11, HidingADocumentHandsTheKeyboardToTheOneUsedLast) {
    QList<QByteArray> before;
    const QStringList sheets = ThreeSheets(&before);
    Tabulon program(Path(QStringLiteral("run")));
    QList<QRect> bars;
    ASSERT_NO_FATAL_FAILURE(OpenThreeSheetsAndWorkInTheSecond(program, sheets, &bars));
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "the new card file named" : "the new card file given up");
        ASSERT_TRUE(Keys({QStringLiteral("alt+f"), QStringLiteral("n")}));
        ASSERT_TRUE(program.WaitForTitle(QStringLiteral("New File")));
        ASSERT_TRUE(Keys({QStringLiteral("alt+r")}));
        ASSERT_TRUE(program.WaitForTitle(QStringLiteral("Save As")));
        EXPECT_TRUE(
            program.Await([&] { return SameTitleBar(ActiveTitleBar(program.Frame()), bars[1]); },
                          "the second sheet active behind the question"));
        if (named) {
            ASSERT_TRUE(Type(Path(QStringLiteral("new.tbr"))));
            ASSERT_TRUE(Keys({QStringLiteral("Return")}));
            QRect card;
            ASSERT_TRUE(program.AwaitActiveDocument(&card, bars));
            ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, kCardView, "in the new card file"));
            ASSERT_TRUE(Keys({QStringLiteral("alt+f"), QStringLiteral("c")}));
        } else {
            ASSERT_TRUE(Keys({QStringLiteral("Escape")}));
        }
        ASSERT_TRUE(program.AwaitActive(bars[1]));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheKeysInTheSecond(program, sheets, before));
    ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
}

// Each file that cannot be opened shows its message, and the user reads it at leisure: it is
// acknowledged only once the splash picture has gone by itself. The program then goes on with
// the files that opened, a menu of the document (or the frame's File menu when none opened)
// opens by its key, and Alt+F4 ends the program normally.
TEST_P(UnopenedStart, ShowsEachMessageAndGoesOnWithWhatOpened) {
    const UnopenedStartRow& row = GetParam();
    const bool slow =
        std::find(row.files.begin(), row.files.end(), Named::SlowCardFile) != row.files.end();
    const int openingMs = slow ? kSlowOpeningMs : kProgramMs;
    QStringList paths;
    for (Named file : row.files) paths << Make(file);
    Tabulon program(Path(QStringLiteral("run")));
    ASSERT_TRUE(program.Start(paths));
    for (int message = 0; message < row.messages; ++message) {
        SCOPED_TRACE("message " + std::to_string(message + 1));
        ASSERT_TRUE(program.Await([&] { return program.QuestionActive(); }, "message"));
        ASSERT_TRUE(program.AwaitSplashGone(openingMs));
        ASSERT_TRUE(program.QuestionActive()) << "the message lost the keyboard";
        ASSERT_TRUE(Keys({QStringLiteral("Return")}));
        ASSERT_TRUE(program.Await([&] { return !program.QuestionShown(); }, "end of the message"));
    }
    ASSERT_TRUE(program.AwaitSplashGone(openingMs));
    const QString menuKey = QString::fromLatin1(row.menuKey);
    if (menuKey == kFrameFile) {
        ASSERT_TRUE(program.Await([&] { return Tabulon::ActiveWindow() == program.Frame(); },
                                  "frame with the keyboard"));
    } else {
        QRect bar;
        ASSERT_TRUE(program.AwaitActiveDocument(&bar, {}, openingMs));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectMenu(program, menuKey, row.name));
    ASSERT_NO_FATAL_FAILURE(program.CloseWithoutQuestions());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, UnopenedStart,
    ::testing::Values(
        UnopenedStartRow{"MissingCardFile", {Named::MissingCardFile}, 1, "alt+f"},
        UnopenedStartRow{"LetterNamedAsASheet", {Named::LetterNamedAsASheet}, 1, "alt+f"},
        UnopenedStartRow{"NotesNamedAsAGraph", {Named::NotesNamedAsAGraph}, 1, "alt+f"},
        UnopenedStartRow{"BytesNamedAsACardFile", {Named::BytesNamedAsACardFile}, 1, "alt+f"},
        UnopenedStartRow{
            "SheetThenMissingCardFile", {Named::Sheet, Named::MissingCardFile}, 1, "alt+o"},
        UnopenedStartRow{
            "MissingCardFileThenSheet", {Named::MissingCardFile, Named::Sheet}, 1, "alt+o"},
        UnopenedStartRow{"SlowCardFile", {Named::SlowCardFile}, 0, "alt+v"},
        UnopenedStartRow{
            "FileOfNoKnownKindBesideSheet", {Named::FileOfNoKnownKind, Named::Sheet}, 0, "alt+o"}),
    [](const ::testing::TestParamInfo<UnopenedStartRow>& info) {
        return std::string(info.param.name);
    });
