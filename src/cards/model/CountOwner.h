#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/Field.h"

namespace jet {
class Database;
}  // namespace jet

// What the count window and the count options dialog ask of the card window they serve
// (their FormOwner). The card window is the one implementation; tests give their own.
class CountOwner {
  public:
    virtual ~CountOwner() = default;

    // The count window. A double-clicked row: its text, or for weekday and month groups the
    // weekday (Sunday 1 to Saturday 7) or month number; the card window moves to the next card
    // that matches it.
    virtual void FindField(const QString& item) { (void)item; }
    // The user closed the count window (it hid itself).
    virtual void CountWindowClosing() = 0;

    // The count options dialog: the card file, its user fields and their properties, and the
    // dialog's OK and Apply.
    virtual jet::Database* DataBase() const = 0;
    virtual jet::Field MainField(int ordinal) const = 0;
    virtual int32_t FieldType(const jet::Field& field) const = 0;
    virtual QString FieldFormat(const jet::Field& field) const = 0;
    virtual void ReadCountOptions() = 0;
};
