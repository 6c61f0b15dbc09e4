#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The program's private temporary folder: made with mode 0700 inside the folder named by TEMP,
// else TMPDIR, else the system's temporary folder, and removed with everything in it when the
// object goes. Fixed scratch names ("TBNPicture.tmp", "Tabulon.tmp", ...) live only inside it,
// so no other user can plant or read them.
class TempFolder {
  public:
    // Makes the folder inside base; Path() is empty when it could not be made.
    explicit TempFolder(const QString& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    QString Path() const;

    // The folder to make it in: TEMP, else TMPDIR, else the system's temporary folder.
    static QString BaseFolder();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};
