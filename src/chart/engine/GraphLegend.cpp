// The legend of Graph: entries collected while a chart block chooses its colours, measured in
// the measure pass and drawn at the end of the draw pass.
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"

void Graph::AddLegendEntry(const QString& label, int32_t colour) {
    if (!m_DisplayLegend) return;
    for (const LegendEntry& entry : m_Legend) {
        if (entry.Label.compare(label, Qt::CaseInsensitive) == 0) return;
    }
    m_Legend.push_back(LegendEntry{label, colour});
}

QSize Graph::DrawLegend(int32_t mode, int32_t x, int32_t y) {
    if (!m_DisplayLegend) return QSize(0, 0);
    const auto count = static_cast<int32_t>(m_Legend.size()) - 1;
    int32_t widest = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const LegendEntry& entry = m_Legend[static_cast<size_t>(i)];
        const int32_t top = y + 30 * (i - 1);
        if (mode == 1) {
            m_Picture->SetPenColour(0);
            m_Picture->SetPenWidth(1);
            m_Picture->SetBrushStyle(0);
            m_Picture->SetBrushColour(entry.Colour);
            m_Picture->RectMF(x - 10, top, x + 10, top + 20);
            m_Picture->PaintTextMF(entry.Label, x + 20, top, 0);
        } else {
            widest = std::max(widest, m_Picture->GetTextWidth(entry.Label));
        }
    }
    return QSize(widest + 40, 30 * count + 20);
}
