// Whether the calling thread is inside a re-enumeration.
#pragma once

namespace Core {

// True while a re-enumeration runs on this thread: from its start until
// its drops have run.
bool reenumeratingOnThisThread();

} // namespace Core
