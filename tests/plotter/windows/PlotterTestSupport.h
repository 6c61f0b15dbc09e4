#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "chart/engine/Geometry.h"
#include "chart/engine/Graph.h"
#include "frame/Documents.h"
#include "platform/controls/CommonDialog.h"
#include "platform/resources/Colours.h"
#include "plotter/windows/PlotterTool.h"
#include "plotter/windows/frmChartora.h"
#include "resources/ResourcePaths.h"

// A plotter window opened through the document opener (no frame), closed again after the test.
class PlotterWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What start-up fills for every graph: the projections and the shipped colours.
        Geometry::InitProjections();
        General::LoadColourTable(Resources::kDefaultColours);
        General::ResetDocuments();
        RegisterPlotterTool();
        window = Open(QString());
    }

    void TearDown() override {
        CommonDialog::SetResponder({});
        for (frmChartora* w : opened_) delete w;
        opened_.clear();
        General::ResetDocuments();
    }

    frmChartora* Open(const QString& fileName) {
        const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, fileName);
        auto* opened = dynamic_cast<frmChartora*>(General::Documents[slot].Form);
        opened_.push_back(opened);
        return opened;
    }

    // Writes a small graph file: items Apples, Pears, Plums with 5, 3, 8 and the title given.
    // A file of the test's folder holding the bytes given; its path.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString WriteGraphFile(const QString& name, const QString& title = QStringLiteral("Fruit")) {
        Graph graph;
        graph.SetGraphTitle(title);
        const char* labels[] = {"Apples", "Pears", "Plums"};
        const char* values[] = {"5", "3", "8"};
        for (int i = 0; i < 3; ++i) {
            graph.SetData(i, 0, labels[i]);
            graph.SetData(i, 1, values[i]);
        }
        const QString path = folder.filePath(name);
        graph.SaveGraphData(path);
        return path;
    }

    // Answers the next common dialog with a file name (or Cancel when empty).
    static void AnswerDialog(const QString& fileName) {
        CommonDialog::SetResponder([fileName](CommonDialog::Kind, CommonDialog& dialog) {
            if (fileName.isEmpty()) return false;
            dialog.FileName = fileName;
            return true;
        });
    }

    QTemporaryDir folder;
    frmChartora* window = nullptr;

  private:
    std::vector<frmChartora*> opened_;
};
