#pragma once

#include <QString>
#include <cstdint>

// What the card window tells the count window while it keeps the tally of keywords or of
// the count field's values: the count window implements it and plugs itself into the card
// window (frmRecordia::SetCountWindow). Texts compare without regard to case.
class CountTarget {
  public:
    virtual ~CountTarget() = default;

    // 0 text, 1 number, 2 date, 3 currency.
    virtual void SetDataType(int32_t type) = 0;
    virtual void Clear() = 0;
    // With split, each comma-separated part of a text counts by itself.
    virtual void AddItem(const QString& text, bool split) = 0;
    virtual void RemoveItem(const QString& text, bool split) = 0;
    virtual void SortKeywords() = 0;
    virtual void RefreshList() = 0;
};
