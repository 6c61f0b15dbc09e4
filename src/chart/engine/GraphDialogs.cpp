#include "chart/engine/GraphDialogs.h"

namespace {

// The one factory of the program, registered by the dialog library at start-up.
GraphDialogsFactory& RegisteredFactory() {
    static GraphDialogsFactory factory;
    return factory;
}

}  // namespace

namespace GraphDialogsRegistry {

void SetFactory(GraphDialogsFactory factory) {
    RegisteredFactory() = std::move(factory);
}

const GraphDialogsFactory& Factory() {
    return RegisteredFactory();
}

}  // namespace GraphDialogsRegistry

// The meta-object code beside the class (see Graph.cpp).
#include "moc_GraphDialogs.cpp"
