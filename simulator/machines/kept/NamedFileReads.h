// What a run read of the files its command line names, taken as the program
// reads them through the simulated kernel: a kept run is replayed with the
// bytes it read, not with what the file holds once the run has ended (a
// saved configuration edited while a long playback ran), and a word names
// a file exactly when the program opened a file by it, so that a keyword
// stays a keyword whatever the working folder holds (a stray file named
// FORCE beside "PLAYCONFIG cfg.xml cfg.log FORCE ALL").
//
// The words that may name files: the file of a trailing "eventlog FILE" or
// "errorlog FILE" on any command, and every word after the command word
// that is no number on the commands whose lines name images,
// configurations, parameter files or logs; on ROMUPDATE the base name names
// each file of its folder whose name starts with it.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/kept/KeptRuns.h"

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Sim {
namespace Machines {

class NamedFileReads : public Kernel::OutsideFileWatcher {
public:
    // The files `words` may name, the paths of which are read in the
    // working folder as it is now; what the program reads of them goes into
    // files of `folder`, made for its owner alone when first needed.
    NamedFileReads(const CommandLine& words, const std::string& folder);
    ~NamedFileReads() override;
    NamedFileReads(const NamedFileReads&) = delete;
    NamedFileReads& operator=(const NamedFileReads&) = delete;

    // A regular file the run opened for reading by one of the words.
    struct File {
        std::string name;       // its name in its folder, as the program named it
        std::string path;       // its folder (links resolved) and that name
        std::string capture;    // the file of `folder` holding what was read ("" for nothing)
        mode_t mode = 0;        // its permissions when it was first opened for reading
        uint64_t size = 0;      // its largest size when opened for reading
        uint64_t readTo = 0;    // the end of the furthest byte read
        dev_t device = 0;       // the file first opened for reading: a file
        ino_t inode = 0;        // put in its place later (a log the run rewrote) is not read in
    };

    // Whether word `index` may name files (see above), and whether the run
    // opened a file by it, for reading or writing.
    bool mayName(std::size_t index) const;
    bool opened(std::size_t index) const;
    // The regular files the run opened for reading by word `index`, by name.
    std::vector<const File*> filesRead(std::size_t index) const;
    // Empty, or why a read could not be taken (the run's root full).
    const std::string& failure() const { return failure_; }

    // Kernel::OutsideFileWatcher
    void opened(int fd, const std::string& path, int flags) override;
    void reopened(int fd, int from, int flags) override;
    void read(int fd, const void* bytes, size_t count, off_t offset) override;
    void closed(int fd) override;

private:
    struct Word {
        bool mayName = false;
        bool baseName = false;  // ROMUPDATE's: names the files its name starts
        std::string path;       // as File::path
        std::string folder;     // the folder of `path`
        std::string name;       // its file name
        bool opened = false;
        std::vector<std::string> files; // paths of the files read, keys of files_
    };
    // Records a descriptor open to the file at `path`, as opened with `flags`.
    void track(int fd, const std::string& path, int flags);

    std::vector<Word> words_;
    bool anyWord_ = false;
    std::string folder_;
    std::map<std::string, File> files_;
    std::map<std::string, int> captures_; // path -> descriptor of its capture
    std::map<int, std::string> descriptors_; // open descriptor -> path
    std::string failure_;
};

} // namespace Machines
} // namespace Sim
