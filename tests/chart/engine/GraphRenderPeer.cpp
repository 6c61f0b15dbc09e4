/*
 * Reads a recorded display list back into plain structs that a test can compare, and prepares the
 * fixture that draws the graphs. The extractors walk the items in recorded order and resolve pen,
 * brush or font references through the list that holds them. Filled shapes take a detour: their
 * colours come from the stroke item that StrokeOf finds, not from the path item. The fixture's
 * SetUp has to run before a graph is created or filled.
 */
#include "GraphRenderPeer.h"

#include "chart/engine/MetaFilePicture.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"

namespace {

const DisplayList& ListOf(const MetaFilePicture& picture) {
    return picture.List();
}

// A path is filled and outlined with the objects in force when it is stroked, which may be
// realised only after the path itself was recorded.
const DisplayItem& StrokeOf(const DisplayList& list, size_t pathItem) {
    // The search does not stop at another path, so two paths recorded before one stroke both
    // resolve to that stroke.
    for (size_t i = pathItem + 1; i < list.Items.size(); ++i) {
        if (list.Items[i].Op == DisplayOp::StrokeAndFillPath) return list.Items[i];
    }
    // Without a later stroke the path item stands in for it, so callers still get a pen and a
    // brush to look up.
    return list.Items[pathItem];
}

}  // namespace

std::vector<RecordedLine> LinesOf(const MetaFilePicture& picture) {
    const DisplayList& list = ListOf(picture);
    std::vector<RecordedLine> lines;
    QPoint position;
    for (const DisplayItem& item : list.Items) {
        if (item.Op == DisplayOp::MoveTo) position = item.Points[0];
        if (item.Op != DisplayOp::LineTo) continue;
        const GdiPen& pen = list.PenOf(item.Pen);
        lines.push_back({QLine(position, item.Points[0]), pen.Width, pen.Colour});
        // Each end point becomes the next start: a move to (80,340) and lines to (80,120) and
        // (74,120) give two joined lines. A line with no move before it starts at (0,0).
        position = item.Points[0];
    }
    return lines;
}

std::vector<RecordedPolygon> PolygonsOf(const MetaFilePicture& picture) {
    const DisplayList& list = ListOf(picture);
    std::vector<RecordedPolygon> polygons;
    for (size_t i = 0; i < list.Items.size(); ++i) {
        const DisplayItem& item = list.Items[i];
        if (item.Op != DisplayOp::Polygon) continue;
        const DisplayItem& stroke = StrokeOf(list, i);
        polygons.push_back(
            {item.Points, list.BrushOf(stroke.Brush).Colour, list.PenOf(stroke.Pen).Width});
    }
    return polygons;
}

std::vector<RecordedPolygon> FacesOf(const MetaFilePicture& picture) {
    std::vector<RecordedPolygon> faces;
    // The temporary vector lives until the loop ends, so its elements can be moved out.
    for (RecordedPolygon& polygon : PolygonsOf(picture)) {
        if (polygon.Points.size() == 4) faces.push_back(std::move(polygon));
    }
    return faces;
}

std::vector<RecordedText> TextsOf(const MetaFilePicture& picture) {
    const DisplayList& list = ListOf(picture);
    std::vector<RecordedText> texts;
    for (const DisplayItem& item : list.Items) {
        if (item.Op != DisplayOp::TextOut) continue;
        const GdiFont& font = list.FontOf(item.Font);
        texts.push_back({item.Text, item.Points[0], font.Height, font.Orientation});
    }
    return texts;
}

std::vector<int32_t> SliceColoursOf(const MetaFilePicture& picture) {
    const DisplayList& list = ListOf(picture);
    std::vector<int32_t> colours;
    for (size_t i = 0; i < list.Items.size(); ++i) {
        if (list.Items[i].Op != DisplayOp::PolyBezier) continue;
        colours.push_back(list.BrushOf(StrokeOf(list, i).Brush).Colour);
    }
    return colours;
}

// The match is exact and the first one wins. The pointer refers into the caller's vector and dies
// with it, so keep that vector in a named variable.
const RecordedText* FindText(const std::vector<RecordedText>& texts, const QString& text) {
    for (const RecordedText& recorded : texts) {
        if (recorded.Text == text) return &recorded;
    }
    return nullptr;
}

void RenderTest::SetUp() {
    Geometry::InitProjections();
    Resources::EnsureResources();
    General::LoadColourTable(Resources::kDefaultColours);
    General::Palette = General::DefaultPalette();
    metrics_ = std::make_unique<ScopedTextMetrics>(std::make_unique<FixedTextMetrics>(10, 16, 13));
}

std::unique_ptr<Graph> RenderTest::NewGraph() {
    return std::make_unique<Graph>();
}

void RenderTest::Fill(Graph& graph, const std::vector<QString>& labels,
                      const std::vector<std::vector<QString>>& series) {
    for (size_t row = 0; row < labels.size(); ++row) {
        graph.SetData(static_cast<int32_t>(row), 0, labels[row]);
        for (size_t k = 0; k < series.size(); ++k) {
            // The labels set the number of rows. A shorter series leaves its remaining cells
            // unset, and values past the last label are dropped.
            if (row < series[k].size()) {
                graph.SetData(static_cast<int32_t>(row), static_cast<int32_t>(k + 1),
                              series[k][row]);
            }
        }
    }
}
