#pragma once

#include <QString>

namespace jet {

// The lock beside a card file ("<file>-lock") through which Tabulon's connections tell each
// other how they hold the file: every connection holds the lock shared, an exclusive
// connection holds it alone. The lock file is removed by the last holder.
class FileLock {
  public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    // Takes the lock without waiting; throws kFileInUse (exclusive wanted while others hold
    // the file) or kOpenedExclusively (another connection holds it exclusively). A folder in
    // which the lock file cannot be made (read-only media) gives an empty lock when readOnly.
    FileLock(const QString& databasePath, Mode mode, bool readOnly);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False for an empty lock.
    bool IsHeld() const { return fd_ >= 0; }
    // Changes how the lock is held, without waiting. Refused, holding the lock as before, with
    // kFileInUse (exclusive wanted while others hold the file).
    void Change(Mode mode);

    static QString LockPathOf(const QString& databasePath);

  private:
    void Release() noexcept;

    int fd_ = -1;
    QString lockPath_;
};

}  // namespace jet
