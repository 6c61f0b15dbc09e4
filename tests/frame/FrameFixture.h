#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <functional>
#include <vector>

#include "FakeToolWindow.h"
#include "frame/Documents.h"

// Registers fake tool windows for all five kinds, starts each test with a fresh document table,
// and makes sure every window a test opened is gone when it ends.
class FrameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        General::ResetDocuments();
        for (int32_t type = 1; type <= 5; ++type) {
            General::RegisterToolWindowFactory(type, [this](int32_t docType) {
                auto* window = new FakeToolWindow(docType, &log);
                window->setAttribute(Qt::WA_DeleteOnClose);
                if (configure) configure(*window);
                created.push_back(window);
                return window;
            });
        }
    }

    void TearDown() override {
        for (int32_t type = 1; type <= 5; ++type) General::RegisterToolWindowFactory(type, {});
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        General::ResetDocuments();
    }

    // The window of a slot, as the fake it is.
    static FakeToolWindow* FakeAt(int32_t slot) {
        return dynamic_cast<FakeToolWindow*>(General::Documents.at(static_cast<size_t>(slot)).Form);
    }

    static void DeleteLater() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList log;
    std::function<void(FakeToolWindow&)> configure;
    std::vector<FakeToolWindow*> created;
};
