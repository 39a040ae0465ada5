// The pause between command retries and polls.
#pragma once

namespace Common {
namespace Synchronization {

// Suspends the calling thread for `milliseconds` milliseconds.
void Sleep(unsigned int milliseconds);

} // namespace Synchronization
} // namespace Common
