#include <QApplication>
#include <QMainWindow>

#include "cards/CardTool.h"
#include "plotter/PlotterTool.h"
#include "sheet/SheetTool.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterPlotterTool();
    RegisterCardTool();
    RegisterSheetTool();
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Tabulon Plus"));
    frame.show();
    return app.exec();
}
