// What veldran-sim says of its own words: the usage line a bad call gets
// and the help -h or --help gets.
#pragma once

#include <cstdio>

namespace SimUsage {

// Whether `word` asks for veldran-sim's help.
bool asksForHelp(const char* word);

// The usage line, on `stream`.
void printUsage(std::FILE* stream);

// The usage line with what the program and its words do, on `stream`.
void printHelp(std::FILE* stream);

} // namespace SimUsage
