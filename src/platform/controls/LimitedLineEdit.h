#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <functional>

// A text box whose length limit and key filter hold for whatever the user puts in: typed
// characters, text pasted by key, by the context menu or by the middle button, and text
// dropped on it. A longer text set by the program is shown and kept whole (QLineEdit's
// maxLength would cut it).
class LimitedLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    // Decides each character the user puts in: the character to take in its place, or 0 to
    // refuse it. Pasted and dropped text passes through it character by character, as if it
    // were typed.
    using KeyFilter = std::function<char16_t(char16_t)>;

    explicit LimitedLineEdit(int typingLimit, QWidget* parent = nullptr);

    int TypingLimit() const { return typingLimit_; }
    // Takes effect for what is put in next; the text the box holds stays.
    void SetTypingLimit(int limit) { typingLimit_ = limit; }
    void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

    // What putting text in place of replaced characters would take in: its first line, the
    // characters the key filter lets through, as many as the limit leaves room for.
    QString Admitted(const QString& text, qsizetype replaced) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void PasteFrom(QClipboard::Mode mode);

    int typingLimit_;
    KeyFilter keyFilter_;
};
