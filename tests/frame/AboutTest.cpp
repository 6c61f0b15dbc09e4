/*
 * Checks the about box against a temporary folder into which each test first writes the branding
 * files it wants. The box is then constructed with that folder's path, and the tests read its
 * public widgets to see which of logo, address, details and animation appear together. Addresses
 * the box opens go to a recording list instead of the desktop, through an opener that the fixture
 * installs before each test and removes afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "frame/frmAbout.h"

namespace {

// A folder of branding files for one about box.
class Branding : public ::testing::Test {
  protected:
    // The opener is set on the class, not on one box, and the lambda captures this fixture.
    // TearDown therefore has to replace it, or a later box would append to a destroyed list.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        frmAbout::SetUrlOpener([this](const QUrl& url) { opened << url.toString(); });
    }
    void TearDown() override { frmAbout::SetUrlOpener({}); }

    // A failed ASSERT leaves only this helper, so the calling test still runs on. The file is
    // flushed and closed when the QFile goes out of scope, so its bytes are complete by the time a
    // box is built.
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteLogo() {
        QImage logo(120, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // The format is named because the .oem suffix gives Qt nothing to choose an image writer
        // by.
        ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("Logo.oem")), "PNG"));
    }
    // Sends only the release, with no press before it, so the labels have to react to the release
    // alone. sendEvent delivers it before returning, so the result can be checked without an event
    // loop.
    static void Click(QWidget* widget) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                            widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    QTemporaryDir folder;
    QStringList opened;
};

// Ends in a line break, so one more break in front of appended details makes an empty line.
const QString kTitleBlock =
    QStringLiteral("Tabulon - Data Handling for Education\nVersion 1.0.0\n");

}  // namespace

TEST_F(Branding, WithoutFilesShowsTheTitleBlockOnly) {
    frmAbout about(nullptr, folder.path());
    EXPECT_EQ(QStringLiteral("About Tabulon"), about.windowTitle());
    EXPECT_EQ(kTitleBlock, about.lblTitle->text());
    EXPECT_EQ(68, about.lblTitle->height());
    // The box is not shown here, so isVisible would be false for every child. isHidden tells
    // whether the label itself was hidden.
    EXPECT_TRUE(about.imgOEMLogo->isHidden());
    EXPECT_TRUE(about.lblOEM_URL->isHidden());
    EXPECT_EQ(nullptr, about.Animation->movie());
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_EQ(QSize(381, 239), about.size());
}

TEST_F(Branding, AddressOnlyShowsTheFirstLineAndAClickOpensIt) {
    // The expected text stops before the carriage return, so both characters of the line end have
    // to go, and the second line is ignored.
    Write("URL.oem", "https://example.org/school\r\nsecond line\r\n");
    frmAbout about(nullptr, folder.path());
    EXPECT_FALSE(about.lblOEM_URL->isHidden());
    EXPECT_EQ(QStringLiteral("https://example.org/school"), about.lblOEM_URL->text());
    EXPECT_EQ(Qt::PointingHandCursor, about.lblOEM_URL->cursor().shape());
    Click(about.lblOEM_URL);
    EXPECT_EQ(QStringList{QStringLiteral("https://example.org/school")}, opened);
}

TEST_F(Branding, OnlyWebAndMailAddressesAreOpened) {
    struct Row {
        const char* address;
        bool opens;
    };
    const Row rows[] = {
        {"http://example.org", true},
        {"HTTPS://example.org/a?b=c", true},
        {"mailto:office@example.org", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"", false},
        {"http://", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(row.opens, frmAbout::IsOpenableAddress(QString::fromUtf8(row.address)));
    }
    // Calls the click handler itself, so the refusal is also checked where an address would be
    // opened, not only in the predicate.
    Write("URL.oem", "file:///etc/passwd\n");
    frmAbout about(nullptr, folder.path());
    about.lblOEM_URL_Click();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Branding, EmptyAddressFileCountsAsNoAddress) {
    Write("URL.oem", "");
    frmAbout about(nullptr, folder.path());
    EXPECT_TRUE(about.lblOEM_URL->isHidden());
}

// With a logo and an address both present, the address moves from its own label to the logo's
// tooltip, and the title stays the bare block although Details.oem exists.
TEST_F(Branding, LogoWithAddressTakesTheAddressAsTooltipAndSkipsTheDetails) {
    WriteLogo();
    Write("URL.oem", "https://example.org\n");
    Write("Details.oem", "one\ntwo\n");
    frmAbout about(nullptr, folder.path());
    EXPECT_FALSE(about.imgOEMLogo->isHidden());
    EXPECT_FALSE(about.imgOEMLogo->pixmap().isNull());
    EXPECT_EQ(QStringLiteral("https://example.org"), about.imgOEMLogo->toolTip());
    EXPECT_EQ(Qt::PointingHandCursor, about.imgOEMLogo->cursor().shape());
    EXPECT_TRUE(about.lblOEM_URL->isHidden());
    EXPECT_EQ(kTitleBlock, about.lblTitle->text());
}

TEST_F(Branding, DetailsFollowAnEmptyLineBelowTheVersion) {
    Write("Details.oem", "Licensed to Hill School\r\nRoom 4\r\nTel. 0123\r\n");
    frmAbout about(nullptr, folder.path());
    // The title block's own line break plus the one added here give the empty line. Inside the
    // details each CRLF becomes a single line feed, and the last one is dropped, so "Tel.
    // 0123\r\n" ends as "Tel. 0123".
    EXPECT_EQ(kTitleBlock + QStringLiteral("\nLicensed to Hill School\nRoom 4\nTel. 0123"),
              about.lblTitle->text());
    EXPECT_TRUE(about.grab().save(TestSupport::ArtefactPath(QStringLiteral("about-details.png"))));
    // 68 is the label's height without details; it may grow with the text but not fall below that.
    EXPECT_GE(about.lblTitle->height(), 68);
}

TEST_F(Branding, UnreadableLogoIsLeftOut) {
    // The file exists but does not decode as an image. The box must then act as if there were no
    // logo, which brings the address label back.
    Write("Logo.oem", "not a picture");
    Write("URL.oem", "https://example.org\n");
    frmAbout about(nullptr, folder.path());
    EXPECT_TRUE(about.imgOEMLogo->isHidden());
    EXPECT_FALSE(about.lblOEM_URL->isHidden());
}

TEST_F(Branding, AllFilesTogether) {
    WriteLogo();
    Write("URL.oem", "https://example.org\n");
    Write("Details.oem", "Details\n");
    QImage frame(8, 8, QImage::Format_Indexed8);
    frame.setColorCount(2);
    frame.setColor(0, qRgb(0, 0, 0));
    frame.setColor(1, qRgb(255, 255, 255));
    // An indexed image is filled by colour table index, so 1 means white here.
    frame.fill(1);
    // Writing a GIF depends on the image plugins at hand, so the animation is checked only if the
    // save worked.
    const bool gif = frame.save(folder.filePath(QStringLiteral("Morvane Logo.gif")), "GIF");
    frmAbout about(nullptr, folder.path());
    EXPECT_FALSE(about.imgOEMLogo->isHidden());
    EXPECT_TRUE(about.lblOEM_URL->isHidden());
    if (gif) {
        EXPECT_NE(nullptr, about.Animation->movie());
    }
    EXPECT_TRUE(about.grab().save(TestSupport::ArtefactPath(QStringLiteral("about-branded.png"))));
}

TEST_F(Branding, OkClosesTheBox) {
    frmAbout about(nullptr, folder.path());
    about.show();
    // click() runs the connected slots before it returns, so the closed state can be read on the
    // next line.
    about.cmdOK->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(QDialog::Accepted, about.result());
}
