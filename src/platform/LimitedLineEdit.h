#pragma once

#include <QLineEdit>

// A text box whose length limit holds for typing and pasting only: a longer text set by the
// program is shown and kept whole (QLineEdit's maxLength would cut it).
class LimitedLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit LimitedLineEdit(int typingLimit, QWidget* parent = nullptr);

    int TypingLimit() const { return typingLimit_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromPaste();

  private:
    // True when inserting text in place of the selection keeps within the limit.
    bool Fits(const QString& inserted) const;

    int typingLimit_;
};
