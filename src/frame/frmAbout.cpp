/*
 * Builds the about box and fills it from interface texts and optional files in the branding
 * folder. The constructor creates the controls, connects them and then runs Form_Load, which
 * chooses between two layouts. A readable partner logo takes the place of both the link label and
 * the detail lines; without one, the title label grows with the details and the link moves down
 * below it. Clicks on the logo or the link arrive through eventFilter and end in OpenURL, which
 * checks the address again before the desktop gets it.
 */
#include "frame/frmAbout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>

#include "platform/base/DesktopLinks.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

constexpr int kClientWidth = 381;
constexpr int kClientHeight = 239;
constexpr int kTitleHeightWithoutLogo = 68;
const QString kAppTitle = QStringLiteral("Tabulon");

QString VersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(TABULON_VERSION_MAJOR)
        .arg(TABULON_VERSION_MINOR)
        .arg(TABULON_VERSION_PATCH);
}

// The lines of a text file, without their line ends; empty when it cannot be read.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines << in.readLine();
    return lines;
}

// The program's own logo strip: a column of the three tools' colours under a bar chart.
QPixmap LogoStrip() {
    QPixmap strip(36, 150);
    strip.fill(QColor(24, 54, 110));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bars[] = {QColor(240, 200, 40), QColor(210, 56, 48), QColor(54, 150, 72)};
    const int heights[] = {34, 58, 46};
    // The bars stand on y = 140, 9 pixels apart and 7 wide: the second starts at x = 6 + 9 = 15
    // with its top at 140 - 58 = 82.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(6 + i * 9, 140 - heights[i], 7, heights[i]), bars[i]);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 141, 32, 141);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, 22), 9, 9);
    p.setBrush(QColor(24, 54, 110));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock: a start of 90 and
    // a span of 90 cut the upper left quarter out of the white disc, in the background colour.
    p.drawPie(QRectF(9, 13, 18, 18), 90 * 16, 90 * 16);
    return strip;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner, const QString& brandingFolder)
    : QDialog(owner),
      brandingFolder_(brandingFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : brandingFolder) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // This order matters: connectSignals and Form_Load both use the controls through their
    // pointers, which are null until createControls has run.
    createControls();
    connectSignals();
    Form_Load();
}

bool frmAbout::IsOpenableAddress(const QString& url) {
    return DesktopLinks::IsWebAddress(url);
}

void frmAbout::SetUrlOpener(UrlOpener opener) {
    // An empty function is passed on as empty. Wrapped in the lambda below it would look like a
    // usable opener and throw when called.
    if (!opener) {
        DesktopLinks::SetOpener({});
        return;
    }
    // A UrlOpener returns nothing, so the wrapper reports success for it.
    DesktopLinks::SetOpener([opener = std::move(opener)](const QUrl& url) {
        opener(url);
        return true;
    });
}

void frmAbout::createControls() {
    imgLogo = new QLabel(this);
    imgLogo->setGeometry(8, 8, 36, 150);
    imgLogo->setPixmap(LogoStrip());
    lblTitle = new QLabel(this);
    lblTitle->setGeometry(56, 8, 267, 31);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTitle->setStyleSheet(QStringLiteral("color: black"));
    imgOEMLogo = new QLabel(this);
    imgOEMLogo->setGeometry(48, 56, 304, 39);
    imgOEMLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblOEM_URL = new QLabel(this);
    lblOEM_URL->move(56, 80);
    lblOEM_URL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    // Two frames form one engraved line: grey at y = 168, one pixel high, and white at y = 169,
    // two pixels high.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setGeometry(8, 168 + i, kClientWidth - 16, i == 0 ? 1 : 2);
        // Without this a child widget leaves its background unpainted, and the palette colour set
        // below would not show.
        Line1[i]->setAutoFillBackground(true);
        QPalette line = Line1[i]->palette();
        line.setColor(QPalette::Window, i == 0 ? QColor(128, 128, 128) : QColor(255, 255, 255));
        Line1[i]->setPalette(line);
    }
    cmdOK = new QPushButton(General::LoadResText(1000), this);
    cmdOK->setGeometry(288, 136, 84, 23);
    cmdOK->setDefault(true);
    Animation = new QLabel(this);
    Animation->setGeometry(280, 176, 97, 57);
    Animation->setAlignment(Qt::AlignCenter);
}

void frmAbout::connectSignals() {
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // A QLabel has no clicked signal, so mouse releases on both labels are caught in eventFilter.
    lblOEM_URL->installEventFilter(this);
    imgOEMLogo->installEventFilter(this);
}

QString frmAbout::BrandingFile(const char* name) const {
    return brandingFolder_ + QLatin1Char('/') + QString::fromUtf8(name);
}

void frmAbout::Form_Load() {
    setWindowTitle(General::LoadResText(430) + kAppTitle);
    // The closing line break leaves a blank line before the details, since each detail line brings
    // its own break in front.
    QString title = kAppTitle + QStringLiteral(" - ") + General::LoadResText(432) +
                    QLatin1Char('\n') + General::LoadResText(431) + VersionText() +
                    QLatin1Char('\n');

    url_.clear();
    // A missing, unreadable or empty file leaves url_ empty; value(0) gives an empty string when
    // there is no first line.
    if (QFile::exists(BrandingFile("URL.oem")))
        url_ = ReadLines(BrandingFile("URL.oem")).value(0).trimmed();
    // An address that is not openable is still shown, but without the pointing hand.
    const bool openable = IsOpenableAddress(url_);

    // A file that exists but cannot be decoded gives a null pixmap and so takes the same path as
    // no logo at all.
    const QPixmap logo =
        QFile::exists(BrandingFile("Logo.oem")) ? QPixmap(BrandingFile("Logo.oem")) : QPixmap();
    if (!logo.isNull()) {
        // The logo is only ever shrunk, keeping its proportions: 608 x 78 becomes 304 x 39, while
        // a smaller one keeps its size.
        imgOEMLogo->setPixmap(
            logo.width() > imgOEMLogo->width() || logo.height() > imgOEMLogo->height()
                ? logo.scaled(imgOEMLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : logo);
        // The link label is hidden in this layout, so the tool tip is where the address can be
        // read.
        if (!url_.isEmpty()) {
            imgOEMLogo->setToolTip(url_);
            if (openable) imgOEMLogo->setCursor(Qt::PointingHandCursor);
        }
        lblOEM_URL->hide();
        lblTitle->setText(title);
    } else {
        imgOEMLogo->hide();
        if (QFile::exists(BrandingFile("Details.oem"))) {
            for (const QString& line : ReadLines(BrandingFile("Details.oem"))) {
                title += QLatin1Char('\n') + line;
            }
        }
        lblTitle->setText(title);
        // The height is measured after the full text is set; the label was created only 31 pixels
        // high, too low for added lines.
        const int fitted = lblTitle->sizeHint().height();
        lblTitle->resize(lblTitle->width(), std::max(kTitleHeightWithoutLogo, fitted));
        if (!url_.isEmpty()) {
            lblOEM_URL->setText(url_);
            lblOEM_URL->adjustSize();
            // The link stays at least at y = 80. A title 68 high ends at 75, and 75 + 4 is below
            // that limit; one 100 high ends at 107 and puts the link at 111.
            lblOEM_URL->move(56, std::max(80, lblTitle->geometry().bottom() + 4));
            if (openable) lblOEM_URL->setCursor(Qt::PointingHandCursor);
        } else {
            lblOEM_URL->hide();
        }
    }

    // The first file that exists and can be played wins; a GIF that fails still leaves the second
    // name its turn.
    for (const char* name : {"Morvane Logo.gif", "Morvane Logo.avi"}) {
        if (!QFile::exists(BrandingFile(name))) continue;
        auto* movie = new QMovie(BrandingFile(name), QByteArray(), this);
        // The movie is a child of the dialog, so a failed one is deleted now rather than kept
        // until the box goes.
        if (!movie->isValid()) {
            delete movie;
            continue;
        }
        movie_ = movie;
        Animation->setMovie(movie_);
        movie_->start();
        break;
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The release counts as the click, whichever mouse button it was, and goes no further. Other
    // events take the normal path.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == lblOEM_URL || watched == imgOEMLogo)) {
        lblOEM_URL_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::lblOEM_URL_Click() {
    OpenURL(url_);
}

void frmAbout::OpenURL(const QString& url) {
    // The labels react to clicks whatever the address, so this check is what stops an empty or
    // unsuitable one.
    if (!IsOpenableAddress(url)) return;
    // Strict mode keeps QUrl from repairing a malformed address into something other than the text
    // that was checked.
    DesktopLinks::Open(QUrl(url.trimmed(), QUrl::StrictMode));
}
