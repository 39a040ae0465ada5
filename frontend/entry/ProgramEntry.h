// The whole life of one invocation: switches from the program's file name,
// the trailing option words, the command-line entry of the event log, the
// command table, the library object and its discovery, the controller
// classification, the command's run and the report of its outcome.
#pragma once

#include <functional>
#include <memory>

class NexlorPlugin;

namespace Frontend {

// Makes the library object; null when it cannot be made.
using LibraryFactory = std::function<std::unique_ptr<NexlorPlugin>()>;

// Runs one invocation and returns its exit code (0 to 255).
int runProgram(int argc, char** argv, const LibraryFactory& createLibrary);

// The number of the line's words before its trailing option words (the
// program's name counted).
int commandWordCount(int argc, char** words);

// True when the effective user may manage controllers (the administrator).
bool hasAdminAuthority();

} // namespace Frontend
