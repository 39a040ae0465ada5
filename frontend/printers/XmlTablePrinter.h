// The object model's XML document as an indented table: each element a
// heading at its depth, each attribute a dotted label and its value.
#pragma once

#include <cstdio>

// Prints `text` to `out` (standard output when null), flushing every line.
// Element names are cut at 39 characters, attribute names at 49 and values
// at 79; what lies beyond is read past and not printed.
void printXML(const char* text, FILE* out);
