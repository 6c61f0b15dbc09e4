#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

// The start-up window. Creating it fills the shared state (InitGlobals); its load sets the
// timer, loads the frame at once when asked to ("/n", or documents to open), and takes its
// picture from "Splash.bmp" in the program's folder when that file can be read. When the timer
// fires, the splash window goes and the frame loads (nothing happens when it is loaded already).
class frmSplash : public QWidget {
    Q_OBJECT

  public:
    // showChooser false: the frame loaded at once leaves out the new-file chooser, as documents
    // named on the command line are about to open.
    explicit frmSplash(bool loadFrameAtOnce, bool showChooser = true, QWidget* parent = nullptr);

    static constexpr int kInterval = 4000;
    static constexpr int kShortInterval = 1;
    static constexpr int kClientWidth = 500;
    static constexpr int kClientHeight = 344;

    // The timer's interval for a program of that executable path: 1 ms when its name (without
    // extension) holds "project" in any letter case, else 4000 ms.
    static int TimerInterval(const QString& executablePath);

    void Form_Load();
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    const QPixmap& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Form_Initialize();
    void DrawDefaultPicture(QPainter& painter);

    bool loadFrameAtOnce_;
    bool showChooser_;
    QPixmap picture_;
};
