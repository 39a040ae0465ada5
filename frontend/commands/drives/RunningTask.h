// Whether an object of the tree is busy with a task: the first record of
// its task list, when the library can list them, is a task of some type
// that is in progress.
#pragma once

class Addr;
class NexlorPlugin;

namespace Frontend {

bool firstTaskRunning(NexlorPlugin* library, const Addr& address);

} // namespace Frontend
