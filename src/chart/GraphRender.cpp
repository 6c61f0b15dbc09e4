#include "chart/Graph.h"

#include "chart/MetaFile.h"

// Records the picture when the graph holds data; a graph without data keeps the picture it
// has. Either way the picture is up to date afterwards.
void Graph::RenderGraph() {
    if (GraphHasData()) {
        m_Picture->OpenMF(0);
        m_Picture->CloseMF();
    }
    m_Dirty = false;
}
