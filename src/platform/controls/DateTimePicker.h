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
    // A null value ticks the check box off (when it shows) and leaves the date as it was.
    void SetValue(const QVariant& value);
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

  private:
    void Arrange();
    void EnableEditor(bool enable);

    QCheckBox* check_;
    QDateTimeEdit* editor_;
    bool settingValue_ = false;
};
