// The files a kept run named, kept with the machine's state: a replay reads
// the bytes the run read when it was made, from the state's own folder, and
// writes what it writes into the run's own root, never into a file the user
// named.
//
// In a kept command line a word that names files is a reference: it starts
// with a NUL character (no word of a command line holds one), then the
// name of the kept group of files (empty for none), a "/" and the base name
// the word ended in. A group is a folder of the state's folder named by a
// digest of the files it holds, each under its own base name.
#pragma once

#include "simulator/machines/kept/KeptRuns.h"

#include <string>

namespace Sim {
namespace Machines {

// `words` with each word that names a file turned into a reference, the
// files it names copied into a group of `folder` (made for its owner alone,
// and made so when it is there), each copy with its owner's permissions of
// the file at most: no one reads a copy who could not read the file. The
// commands that read or write files the user names are looked at word by
// word: there a word naming a regular file (a bare name too) keeps that
// file, ROMUPDATE's base name keeps every file of its folder whose name
// starts with it, and any other word holding a "/" (a file the run may
// write) keeps nothing but is written into the replay's root. The file of
// a trailing "eventlog FILE" or "errorlog FILE", on any command, is a file
// word of the same kind. False (with `error`) when a file cannot be kept.
bool keepNamedFiles(const CommandLine& words, const std::string& folder, CommandLine& kept, std::string& error);

// `words` with each reference turned into a path below `scratch`: a fresh
// folder for each, holding a copy of its group's files. False (with
// `error`) when a group is missing or cannot be copied.
bool resolveKeptFiles(const CommandLine& words, const std::string& folder, const std::string& scratch,
                      CommandLine& resolved, std::string& error);

} // namespace Machines
} // namespace Sim
