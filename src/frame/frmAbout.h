#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QMovie;
class QPushButton;

// The about box: the program's title and version and, when a partner has put branding files
// beside the program, its logo ("Logo.oem"), web address ("URL.oem", first line), further lines
// ("Details.oem") and a logo animation ("Morvane Logo.gif", or "Morvane Logo.avi" where the
// picture reader can play it). OK, Enter, Esc and the close box all close it.
class frmAbout : public QDialog {
    Q_OBJECT

  public:
    // brandingFolder holds the optional files; by default the program's folder.
    explicit frmAbout(QWidget* owner = nullptr, const QString& brandingFolder = QString());

    // True for an address the box may hand to the desktop: http, https or mailto.
    static bool IsOpenableAddress(const QString& url);

    // Tests replace the desktop's opener; an empty function restores it.
    using UrlOpener = std::function<void(const QUrl&)>;
    static void SetUrlOpener(UrlOpener opener);

    QLabel* imgLogo = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* imgOEMLogo = nullptr;
    QLabel* lblOEM_URL = nullptr;
    QFrame* Line1[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QLabel* Animation = nullptr;

    void cmdOK_Click();
    void lblOEM_URL_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    void connectSignals();
    void Form_Load();
    void OpenURL(const QString& url);
    QString BrandingFile(const char* name) const;

    QString brandingFolder_;
    QString url_;
    QMovie* movie_ = nullptr;
};
