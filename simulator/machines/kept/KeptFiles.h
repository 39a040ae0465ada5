// The files a kept run named, kept with the machine's state: a replay reads
// the bytes the run read (NamedFileReads.h), from the state's own folder, and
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
#include "simulator/machines/kept/NamedFileReads.h"

#include <string>
#include <vector>

namespace Sim {
namespace Machines {

// `words` with each word that names a file (NamedFileReads.h says which)
// turned into a reference: a word the run opened a file by, a log's word,
// and any other of them holding a "/" (a file the run may write, which the
// replay writes into its root). The files the run read by it, as it read
// them, are copied into a group of `folder` (made for its owner alone, and
// made so when it is there), each copy with its owner's permissions of the
// file at most: no one reads a copy who could not read the file. A file
// the run did not read to its end (a log larger than any the program
// writes, which it leaves unread) is kept as far as it was read, and
// `notes` says so. False (with `error`) when a file cannot be kept.
bool keepNamedFiles(const CommandLine& words, const NamedFileReads& reads, const std::string& folder,
                    CommandLine& kept, std::vector<std::string>& notes, std::string& error);

// `words` with each reference turned into a path below `scratch`: a fresh
// folder for each, holding a copy of its group's files. False (with
// `error`) when a group is missing or cannot be copied.
bool resolveKeptFiles(const CommandLine& words, const std::string& folder, const std::string& scratch,
                      CommandLine& resolved, std::string& error);

} // namespace Machines
} // namespace Sim
