// State a higher layer keeps for the searches of one memo or for one
// re-enumeration, given back when that ends: the layer hands in its drop
// once, at start-up (a constant's initializer), and the drops run in the
// order handed in. A memo's drops run on its thread as the outermost memo
// of the thread closes; a pass's drops run as a re-enumeration ends, while
// it still holds the process's re-enumeration lock. A drop is called
// however often the work ends. The result is true; a drop for which no room
// is left stops the program, since kept state would go stale without it.
#pragma once

namespace Core {

using KeptStateDrop = void (*)();
bool dropAtMemoEnd(KeptStateDrop drop);
bool dropAtPassEnd(KeptStateDrop drop);
// Runs the drops handed to dropAtMemoEnd: the outermost memo of a thread
// closing.
void endOfMemo();
// Runs the drops handed to dropAtPassEnd: the end of a re-enumeration.
void endOfPass();

} // namespace Core
