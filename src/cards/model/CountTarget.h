#pragma once

#include <QString>
#include <QVariant>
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
    // Empties the tally for a count of keywords: texts, never grouped.
    virtual void ClearForKeywords() {
        SetDataType(0);
        Clear();
    }
    // With split, each comma-separated part of a text counts by itself.
    virtual void AddItem(const QString& text, bool split) = 0;
    virtual void RemoveItem(const QString& text, bool split) = 0;
    // A number, date or amount with its text as shown: the value itself is kept beside the
    // text. A target that keeps texts only counts the text.
    virtual void AddValue(const QVariant& value, const QString& text) {
        (void)value;
        AddItem(text, false);
    }
    virtual void RemoveValue(const QVariant& value, const QString& text) {
        (void)value;
        RemoveItem(text, false);
    }
    // False while values are counted into groups: their texts are not needed then.
    virtual bool NeedsText() const { return true; }
    virtual void SortKeywords() = 0;
    virtual void RefreshList() = 0;
};
