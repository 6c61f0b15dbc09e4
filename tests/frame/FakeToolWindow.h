/*
 * Stands in for a real tool window in the frame's tests: it writes each call to a shared log and
 * can be told to fail or to refuse closing. Tests set its public switches before the opener calls
 * it, then compare the log to check the order of steps.
 */
#pragma once

#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "frame/Documents.h"
#include "frame/ToolWindow.h"
#include "platform/base/AppError.h"

// A tool window that records what the opener and the frame do to it, in order.
class FakeToolWindow : public QWidget, public ToolWindow {
  public:
    explicit FakeToolWindow(int32_t docType, QStringList* log = nullptr)
        : docType_(docType), log_(log) {}
    // Frees the slot here because the tag is still alive in this destructor.
    ~FakeToolWindow() override { General::FreeSlot(*this); }

    QWidget* Widget() override { return this; }
    QString Tag() const override { return tag_; }
    void SetTag(const QString& tag) override {
        if (!loaded_) Record(QStringLiteral("load"));
        loaded_ = true;
        // Stored before the possible throw, so a window whose load failed can still be matched to
        // its slot when it is deleted.
        tag_ = tag;
        if (failLoad) throw AppError(7, QStringLiteral("Out of memory"));
    }
    void SetCaption(const QString& caption) override {
        setWindowTitle(caption);
        Record(QStringLiteral("caption ") + caption);
    }
    void SetFileName(const QString& fileName) override {
        // Logged before the possible throw, so a failed attempt also leaves its entry.
        Record(
            QStringLiteral("file %1 %2")
                .arg(fileName, isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden")));
        if (failFileName) throw AppError(53, QStringLiteral("File not found"));
    }
    bool QueryUnload() override {
        Record(QStringLiteral("query ") + windowTitle());
        return allowClose;
    }
    QList<QMenu*> Menus() override { return menus; }

    int32_t DocType() const { return docType_; }

    bool failLoad = false;
    bool failFileName = false;
    // False makes QueryUnload refuse, as a document would that must stay open.
    bool allowClose = true;
    QList<QMenu*> menus;

  protected:
    void showEvent(QShowEvent*) override { Record(QStringLiteral("show")); }

  private:
    void Record(const QString& entry) {
        if (log_ != nullptr) log_->append(entry);
    }

    int32_t docType_;
    // Not owned; it may be null, and must otherwise outlive the window.
    QStringList* log_;
    QString tag_;
    bool loaded_ = false;
};
