// The framework module's once-only initialisation: it sets the module's
// diagnostic switches (core/module/KAVUModule.h) and registers the creator
// of the tree-delta event source.
#pragma once

namespace Interface {
namespace KAVUMod {

// Runs once per process: copies the switches (debug XML, then profiling)
// and registers the creator of the tree-delta event source.
// Later calls change nothing, whatever they pass.
void InitializeModule(const bool& enableDebugXMLFile, const bool& enableProfiling);

} // namespace KAVUMod
} // namespace Interface
