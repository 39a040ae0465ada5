// A simulated machine's state kept from one run of veldran-sim to the next:
// the command lines of the earlier runs in which a controller took a change
// (SimulatedMachine.h counts them), kept one a line in a file of the user's
// own, and replayed on the freshly built machine (their output discarded)
// before the new command line runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

using CommandLine = std::vector<std::string>;

// The number of `words` before the option words at the end of the line
// ("noprompt", "echo", "nologs", "eventlog FILE", "errorlog FILE"), read
// from the last back as the program reads them; the places of the two log
// files go into `logFiles` when given.
std::size_t wordsBeforeOptions(const CommandLine& words, std::vector<std::size_t>* logFiles = nullptr);

// `words` as the state keeps them: each secret they carry (the password
// of ATAPASSWORD, the password of a TASK's SECUREERASE) replaced by its
// stand-in (simulator/drives/KeptSecret.h), which replays the same change and
// which the simulated drives take for the secret later on.
// `secretWords` adds the places (indices into `words`) the program itself
// takes for secrets, mistyped lines included: each is kept as its stand-in
// too.
CommandLine withoutSecrets(const CommandLine& words, const std::vector<std::size_t>& secretWords = {});

// Zeroes the characters of every word (the words may hold a password),
// then empties the line.
void wipeCommandLine(CommandLine& words);

// One command line as one line of the file (no line end): its words
// separated by tabs, with "\\", "\t" and "\n" standing for a backslash, a
// tab and a line end inside a word, and "\k" for the NUL that starts a
// reference to kept files (simulator/machines/kept/KeptFiles.h).
std::string encodeCommandLine(const CommandLine& words);
// The words of one such line; false for a line no encodeCommandLine made.
bool decodeCommandLine(const std::string& line, CommandLine& words);

// A run as it is kept: its words, and for a run a signal ended, the number
// of changes the machine had taken from it when it ended (SimulatedMachine.h
// counts them), where its replay ends; 0 for a run that ended by itself,
// replayed whole. In the file such a run's line starts with "\c", the
// number and a tab.
struct KeptRun {
    CommandLine words;
    uint64_t changesTaken = 0;
    bool operator==(const KeptRun& other) const { return words == other.words && changesTaken == other.changesTaken; }
};

// The runs kept in `path`, oldest first. A file that does not exist keeps
// nothing; a line that cannot be read fails (with `error`).
bool readKeptRuns(const std::string& path, std::vector<KeptRun>& runs, std::string& error);
// Appends `words` to `path`, made (for its owner alone) when missing,
// without the secrets they carry (those of `secretWords` too, as
// withoutSecrets takes them); `changesTaken` as KeptRun keeps it.
bool appendKeptRun(const std::string& path, const CommandLine& words, std::string& error,
                   const std::vector<std::size_t>& secretWords = {}, uint64_t changesTaken = 0);

// Holds the state of runs file `path` for this run alone: an exclusive
// lock on the file "MACHINE.lock" beside it (made for its owner alone when
// missing, and so is the folder of `path`, the folders above it as the
// user's defaults make them), waited for while another run holds it
// (`beforeWaiting` is called first), so that a run replays the runs file
// and adds its own line before the next run reads it. The lock goes with
// the descriptor returned (-1, with `error`, when the lock cannot be had).
int holdKeptState(const std::string& path, const std::function<void()>& beforeWaiting, std::string& error);

// The folder that keeps the machine's /var/log beside its runs file
// `path`: "MACHINE.var-log" for "MACHINE.runs" (the name with ".var-log"
// added for a file of another name).
std::string keptLogFolder(const std::string& path);
// The folder that keeps the files the kept runs named (KeptFiles.h):
// "MACHINE.kept-files" for "MACHINE.runs".
std::string keptFilesFolder(const std::string& path);
// Makes the simulated root's /var/log (under `root`) the kept folder
// `folder`, made for its owner alone when missing, so that what a run
// writes there (its logs, the default support archive) outlives the run.
// What the root's /var/log held is dropped. The folder is checked through
// the descriptor it is opened as (a link at its name is refused), and the
// root's /var/log reaches it through that descriptor, never by its name
// again: the descriptor is returned, to be held while the run writes
// there (-1, with `error`, when the folder cannot be kept).
int keepLogFolder(const std::string& root, const std::string& folder, std::string& error);

} // namespace Machines
} // namespace Sim
