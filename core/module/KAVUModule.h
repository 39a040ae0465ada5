// The framework module: its version and its two process-wide diagnostic
// switches (the debug XML dump of the tree after each re-enumeration, and
// the timing of operations). Its once-only initialisation, which sets the
// switches, is core/entry/ModuleInitialization.h.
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

} // namespace KAVUMod
} // namespace Interface
