// The line that names a file the program could not write whole (a full
// disk, a failed write or rename), with the reason, so that a user knows
// which file is missing and why.
#pragma once

#include <string>

// Prints "The file <path> could not be written whole: <reason>." on
// standard output; `error` is the errno of the failure (0 reads as an
// input/output error). `path` is the placed path of the file.
void sayNotWrittenWhole(const std::string& path, int error);
