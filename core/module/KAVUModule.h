// The framework module: its version, its two process-wide diagnostic
// switches (the debug XML dump of the tree after each re-enumeration, and
// the timing of operations) and its once-only initialisation.
#pragma once

namespace Interface {
namespace KAVUMod {

int VersionMajor();
int VersionMinor();
int VersionBuild();
int VersionExternal();
int VersionInternal();

// Set once by InitializeModule and read without a lock afterwards.
extern bool m_enableDebugXMLFile;
extern bool m_enableProfiling;

bool debugXMLFileEnabled();
bool profilingEnabled();

// Runs once per process: copies the switches (debug XML, then profiling)
// and registers the creator of the tree-delta event source.
// Later calls change nothing, whatever they pass.
void InitializeModule(const bool& enableDebugXMLFile, const bool& enableProfiling);

} // namespace KAVUMod
} // namespace Interface
