/*
 * Drives the three ways a graph's picture leaves the plotter: export to a file, copy to the
 * clipboard and the file written for a drag. The tests fill the graph behind the window directly,
 * call the window's menu handlers, then look at the folder or the clipboard. The metafiles are
 * converted to SVG and searched for the graph's texts, so a file that merely exists does not pass.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include "common/EmfToSvg.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/MessageBox.h"
#include "plotter/windows/PlotterTestSupport.h"

namespace {

void FillFruit(Graph& graph) {
    graph.SetGraphTitle("Fruit Sales");
    graph.SetData(0, 0, "Apples");
    graph.SetData(0, 1, "5");
    graph.SetData(1, 0, "Pears");
    graph.SetData(1, 1, "3");
}

}  // namespace

TEST_F(PlotterWindowTest, ExportWritesAMetafileAnotherReaderOpens) {
    FillFruit(*window->GraphObject());
    const QString path = folder.filePath("fruit");
    // The answer has to be set before the click, which asks for the file name. The name given has
    // no extension, and the export is expected to add ".emf".
    AnswerDialog(path);
    window->SubFileMenu_Click(6);
    const QByteArray bytes = TestSupport::ReadFile(path + ".emf");
    ASSERT_FALSE(bytes.isEmpty());
    const QString svg = TestSupport::EmfToSvg(bytes);
    EXPECT_TRUE(svg.contains("Fruit Sales"));
    EXPECT_TRUE(svg.contains("Apples"));
}

TEST_F(PlotterWindowTest, ACancelledExportWritesNothingAndLeavesTheClipboard) {
    FillFruit(*window->GraphObject());
    QGuiApplication::clipboard()->setText("untouched");
    AnswerDialog(QString());
    window->SubFileMenu_Click(6);
    EXPECT_EQ("untouched", QGuiApplication::clipboard()->text());
    // The folder is listed as a whole, so a file left under another name would fail too.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlotterWindowTest, AnExportThatCannotBeWrittenSaysSo) {
    FillFruit(*window->GraphObject());
    // The parent folder does not exist, so the file cannot be created.
    AnswerDialog(folder.filePath("no-such-folder/fruit.emf"));
    MessageBox::ScopedResponder boxes;
    window->SubFileMenu_Click(6);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("fruit.emf"));
}

TEST_F(PlotterWindowTest, CopyGraphPutsTheMetafileAndAPictureOnTheClipboard) {
    FillFruit(*window->GraphObject());
    // The handler for opening the menu runs before the item's state is read, here and in the test
    // without data.
    window->EditMenu_Click();
    EXPECT_TRUE(window->SubEditMenu[0]->isEnabled());
    window->SubEditMenu_Click(0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, data);
    EXPECT_TRUE(data->hasFormat("image/emf"));
    // Either form of the picture will do, since the clipboard may offer it as an image or as PNG
    // data.
    EXPECT_TRUE(data->hasImage() || data->hasFormat("image/png"));
}

TEST_F(PlotterWindowTest, CopyGraphIsDisabledWithoutData) {
    window->EditMenu_Click();
    EXPECT_FALSE(window->SubEditMenu[0]->isEnabled());
}

TEST_F(PlotterWindowTest, DraggingOutWritesGraphEmfInTheTemporaryFolder) {
    FillFruit(*window->GraphObject());
    // The temporary folder is a program-wide setting, so it is kept here and put back at the end.
    const QString saved = General::TempPath;
    General::TempPath = folder.path();
    const QString path = window->WriteDragFile();
    EXPECT_EQ(folder.filePath("Graph.emf"), path);
    EXPECT_TRUE(TestSupport::EmfToSvg(TestSupport::ReadFile(path)).contains("Fruit Sales"));
    // A second drag overwrites the file.
    window->GraphObject()->SetGraphTitle("Second");
    window->WriteDragFile();
    EXPECT_TRUE(TestSupport::EmfToSvg(TestSupport::ReadFile(path)).contains("Second"));
    // A file that cannot be written stops the drag before it starts.
    General::TempPath = folder.filePath("missing");
    EXPECT_THROW(window->WriteDragFile(), AppError);
    General::TempPath.clear();
    // An empty temporary folder is refused as well, instead of the file landing in the current
    // directory.
    EXPECT_THROW(window->WriteDragFile(), AppError);
    General::TempPath = saved;
}
