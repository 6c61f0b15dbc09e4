#pragma once

#include <QString>

class frmGridora;

// The sheet's busy pointer for the lifetime of the object.
class BusyScope {
  public:
    explicit BusyScope(frmGridora& sheet);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    frmGridora& sheet_;
};

// The sheet's grid hidden behind its status label and progress bar (at 0) for the lifetime of
// the object.
class StatusScope {
  public:
    StatusScope(frmGridora& sheet, const QString& status);
    ~StatusScope();
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

  private:
    frmGridora& sheet_;
};
