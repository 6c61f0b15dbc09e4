#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "cards/model/CountCondition.h"
#include "cards/model/CountTally.h"
#include "cards/model/CountTarget.h"

class CountListModel;
class CountOwner;
class QListView;

// The count window: one per card window, a small modeless tool window listing how many cards
// hold each value of one field (or how often each keyword occurs), one row per value: the
// value's text, dot leaders and the count. The owner feeds the values in; the tally
// (CountTally) counts, groups and sorts them; the window shows the rows (CountListModel, which
// makes a row's text only when it is drawn or asked for), lets the user select them (for Make
// Graph) and passes a double-clicked row on to the owner's FindField.
//
// Closing: the user's close hides the window and tells the owner (CountWindowClosing); the
// owner's CloseList hides it and drops its rows; deleting it is the card window's unload.
class frmCount : public QWidget, public CountTarget {
    Q_OBJECT

  public:
    // measure: the width of a text in twips, the list's font by default (tests give their own).
    explicit frmCount(QWidget* parent = nullptr,
                      std::function<double(const QString&)> measure = {});
    ~frmCount() override;

    void SetFormOwner(CountOwner* owner) { formOwner_ = owner; }

    // Settings, used by the next Clear and RefreshList.
    void SetShowZeroCounts(bool show) { settings_.ShowZeroCounts = show; }
    void SetDataType(int32_t dataType) override { settings_.DataType = dataType; }
    void SetNumberOfDecimalPlaces(int32_t decimals) { settings_.NumberOfDecimalPlaces = decimals; }
    void SetFormatString(const QString& format) { settings_.FormatString = format; }
    bool Group() const { return settings_.Group; }
    void SetGroup(bool group) { settings_.Group = group; }
    int32_t DateGroup() const { return settings_.DateGroup; }
    void SetDateGroup(int32_t dateGroup) { settings_.DateGroup = dateGroup; }
    void SetBottomOfRange(double bottom) { settings_.BottomOfRange = bottom; }
    void SetSizeOfInterval(double size) { settings_.SizeOfInterval = size; }
    void SetNumberOfGroups(int32_t groups) { settings_.NumberOfGroups = groups; }
    const CountSettings& Settings() const { return settings_; }

    // The rows shown, from 0.
    int32_t ListCount() const;
    bool Selected(int32_t row) const;
    void SetSelected(int32_t row, bool selected);
    QString ItemText(int32_t row) const;
    QString ItemCount(int32_t row) const;

    // The tally (CountTally.h): texts, or a field's values with their numbers kept.
    void AddItem(const QString& text, bool split) override { tally_.AddItem(text, split); }
    void RemoveItem(const QString& text, bool split) override { tally_.RemoveItem(text, split); }
    void AddValue(const QVariant& value, const QString& text) override {
        tally_.AddValue(value, text);
    }
    void RemoveValue(const QVariant& value, const QString& text) override {
        tally_.RemoveValue(value, text);
    }
    bool NeedsText() const override { return tally_.NeedsText(); }
    // Empties the tally with the settings in effect (making the groups), then rebuilds the rows.
    void Clear() override;
    // Empties it for a count of keywords: texts, never grouped.
    void ClearForKeywords() override;
    void SortKeywords() override { tally_.SortKeywords(); }
    void RefreshList() override;

    const CountTally& Tally() const { return tally_; }
    // True while the tally counts into groups (as the last Clear made it).
    bool Grouped() const { return tally_.Grouping() != GroupKind::None; }
    // The kept bounds of a row's group; nothing for an ungrouped row or a row not shown.
    std::optional<CountGroup> ItemBounds(int32_t row) const;
    // The search condition of the row an item stands for, the item as a double-click passes
    // it to FindField (a row's text, or a weekday or month number); empty when no row does.
    QString ItemCondition(const QString& item, const CountedField& field) const;

    // The program's close (after Make Graph): the window hides and its rows and selection go;
    // the tally and the settings stay for the next showing.
    void CloseList();

    // The width of "." in the window's font, in twips, measured when the window was made.
    int32_t DotWidth() const { return dotWidth_; }

    QListView* lstCount = nullptr;

    // Handlers.
    void lstCount_DblClick();
    void Form_Resize();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The entry a row shows; -1 for none.
    int EntryOf(int32_t row) const;
    double TextTwips(const QString& text) const;

    CountTally tally_;
    CountListModel* rows_ = nullptr;
    CountSettings settings_;
    CountOwner* formOwner_ = nullptr;
    std::function<double(const QString&)> measure_;
    int32_t dotWidth_ = 1;
};
