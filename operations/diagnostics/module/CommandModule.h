// The command module's start: it stores the profiling switch and fills
// the structure layout registry with every layout the system decodes by
// name. Only the first call in a process does anything.
#pragma once

namespace Interface {
namespace CommandMod {

void InitializeModule(bool const& enableProfiling);

} // namespace CommandMod
} // namespace Interface
