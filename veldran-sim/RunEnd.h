// What the end of a run takes with it. The program runs each command in a
// process of its own; veldran-sim runs the kept runs and the run asked for
// one after the other in one process, where the framework's device tree
// lives on from one run to the next. An array that holds no logical drive
// exists only in that tree (a controller knows an array only by its logical
// drives), so the end of a run takes it away, as the end of the program's
// process does: the next run's discovery no longer finds it.
#pragma once

namespace SimRunEnd {

// Marks every array of the device tree that holds no logical drive deleted.
void forgetArraysKeptOnlyInMemory();

} // namespace SimRunEnd
