// The texts of the logical-drive planning codes that CREATE's specification
// pass and MODIFY's reshaping plan share: one code, one meaning, one text.
#pragma once

namespace Frontend {

// Prints the text of planning code `code` on standard output: nothing for
// 18 (its cause was printed already), "Create error (0x…)" for a code
// without a text of its own.
void printPlanningCodeText(int code);

} // namespace Frontend
