#pragma once

#include <QDateTime>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// The date-time picker of the common controls: an editor of a date and time, with an optional
// check box in front that tells whether there is a value at all (ticked off: none). Change is
// raised when the user edits the value or ticks the box, and when SetValue changes it.
class DateTimePicker : public QWidget {
    Q_OBJECT

  public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    // Whether the check box shows; without it the picker always holds a value.
    void SetCheckBox(bool shown);
    bool CheckBox() const;
    // A QDateTime (in UTC, holding the date and time as they read), or null while the check
    // box shows and is not ticked.
    QVariant Value() const;
    // A null value ticks the check box off (when it shows) and leaves the date as it was; a
    // part being typed goes either way, the editor showing the date it holds.
    void SetValue(const QVariant& value);
    // Reads a part being typed (the editor keeps one it cannot read yet aside from its date)
    // as the keyboard leaving the box reads it, so that the value read after it is the date
    // the box shows; Change is raised when it moved. A part reads as it stands where it can (a
    // day, an hour, a two-digit year), a four-digit year typed with one or two digits as 1930
    // to 2029 (99 is 1999, 5 is 2005); any other part goes back to what it was (a month name
    // begun, a year of three digits).
    void Settle();
    // The display pattern in the picker's tokens (d dd ddd dddd M MM MMM MMMM yy yyyy h hh H HH
    // m mm s ss t tt); empty shows the locale's short date and time.
    void SetCustomFormat(const QString& format);
    // The text a picker with that display pattern shows for a value; "" for none.
    static QString DisplayText(const QVariant& value, const QString& format);
    void SetReadOnly(bool readOnly);

    QCheckBox* Check() const { return check_; }
    QDateTimeEdit* Editor() const { return editor_; }

  signals:
    void Change();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arrange();
    void EnableEditor(bool enable);
    // A four-digit year part being typed with one or two digits takes the year they read as.
    void ReadShortYear();

    QCheckBox* check_;
    QDateTimeEdit* editor_;
    bool settingValue_ = false;
};
