// Command profiling: when on, every transport writes one line with the
// processor time its command took.
#pragma once

#include "common/synchronization/Timer.h"

#include <string>

namespace Interface {
namespace CommandMod {

// Set once by the command module's initialisation.
extern bool m_enableProfiling;
bool profilingEnabled();

} // namespace CommandMod
} // namespace Interface

// The timer's elapsed seconds as "%f" text.
std::string commandTimeText(const Common::Synchronization::Timer& timer);

// With profiling on, writes "<what> took <seconds> seconds" with `mask`
// (the command trace of LogCommand when it is 1).
void logCommandTime(const Common::Synchronization::Timer& timer, int mask, const std::string& what);
// The same for a command named by its kind and code, "<what> 0x<code as
// two hex digits>"; the name is only made with profiling on.
void logCommandTime(const Common::Synchronization::Timer& timer, int mask, const char* what, unsigned code);
