/*
 * Shows a start-up window for a set time and then loads the main frame. The constructor fills the
 * shared state and prepares the timer but does not start it, so Form_Load must be called for the
 * window ever to give way to the frame. Form_Load may load the frame at once, picks the picture,
 * starts the countdown and centres the window. The timer's single shot closes the window and asks
 * for the frame. Painting depends only on whether a picture was loaded.
 */
#include "frame/frmSplash.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "frame/InitGlobals.h"
#include "frame/frmMDI.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"

frmSplash::frmSplash(bool loadFrameAtOnce, bool showChooser, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      loadFrameAtOnce_(loadFrameAtOnce),
      showChooser_(showChooser) {
    Form_Initialize();
    // close() deletes the object, so it must be created with new and its pointer not used after
    // the timer has fired.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kClientWidth, 446);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kInterval);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::Form_Initialize() {
    General::InitGlobals();
}

// Only the file name counts, not its folder: "MyProject1.exe" gives the short interval, while
// "tool.exe" in a folder called "project" gives the long one.
int frmSplash::TimerInterval(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.contains(QLatin1String("project"), Qt::CaseInsensitive) ? kShortInterval
                                                                        : kInterval;
}

void frmSplash::Form_Load() {
    Timer1->setInterval(TimerInterval(QCoreApplication::applicationFilePath()));
    General::ApplyTagCaptions(this);
    if (loadFrameAtOnce_) frmMDI::Load(showChooser_);
    const QString picturePath =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Splash.bmp");
    if (QFile::exists(picturePath)) picture_ = QPixmap(picturePath);  // unreadable: none
    // Started after the frame's load has returned, so the time that load takes is not counted in
    // the interval.
    Timer1->start();
    General::SetClientHeight(this, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Needs the final size: rect() is read here, so the height must be set before the window
        // is centred.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmSplash::Timer1_Timer() {
    Timer1->stop();
    // With WA_DeleteOnClose, close() puts the deletion off until control is back in the event
    // loop, so the rest of this body can still run.
    close();
    frmMDI::Load();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        // The picture is drawn unscaled from the top left corner, so the ground must be filled
        // first for whatever a smaller picture leaves bare.
        painter.fillRect(rect(), palette().window());
        painter.drawPixmap(0, 0, picture_);
    } else {
        DrawDefaultPicture(painter);
    }
    painter.setPen(QColor(60, 60, 60));
    // A one-pixel outline falls one pixel beyond the rectangle's width and height; without the
    // adjustment the right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Without a "Splash.bmp" the window shows the program's name on a plain ground.
void frmSplash::DrawDefaultPicture(QPainter& painter) {
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(36, 76, 150));
    ground.setColorAt(1, QColor(16, 36, 84));
    painter.fillRect(rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bars[] = {QColor(240, 200, 40), QColor(210, 56, 48), QColor(54, 150, 72)};
    const int heights[] = {70, 120, 95};
    for (int i = 0; i < 3; ++i) {
        painter.fillRect(QRect(width() - 150 + i * 36, height() - 40 - heights[i], 26, heights[i]),
                         bars[i]);
    }
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(48);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(32, 60, width() - 64, 70), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tabulon Plus"));
    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(18);
    painter.setFont(subtitle);
    painter.drawText(QRect(34, 130, width() - 64, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     General::LoadResText(432));
}
