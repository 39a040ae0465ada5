// The names a writer of a user's name refuses before it opens anything
// for writing, made in one folder of a simulated root: a symbolic link to
// a file that does not exist, a folder, a pipe holding a few queued bytes
// and a tape's rewinding node. untouched() then tells whether a writer
// given them left them as they were.
//
//     TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".log");
//     for (const auto& name : names.all()) ...;   // each refused
//     EXPECT_EQ(names.untouched(), "");
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "tests/support/RewindingTape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class RefusedNames {
public:
    struct Name {
        std::string path; // the real path
        int error;        // why a writer refuses it
    };

    // `folder`: a folder of the simulated tree; `suffix` ends every name.
    RefusedNames(Sim::Kernel& kernel, const std::string& folder, const std::string& suffix = "")
        : kernel_(kernel), target_(folder + "/made" + suffix), tape_(std::make_shared<RewindingTape>())
    {
        const std::string real = kernel.root() + folder + "/";
        names_ = {{real + "dangling" + suffix, ENOLINK},
                  {real + "folder" + suffix, EISDIR},
                  {real + "pipe" + suffix, EINVAL},
                  {real + "tape" + suffix, EINVAL}};
        made_ = ::symlink((kernel.root() + target_).c_str(), names_[0].path.c_str()) == 0 &&
                ::mkdir(names_[1].path.c_str(), 0755) == 0 && ::mkfifo(names_[2].path.c_str(), 0600) == 0;
        kernel.addNode(folder + "/tape" + suffix, tape_);
        queued_ = made_ ? ::open(names_[2].path.c_str(), O_RDWR | O_NONBLOCK) : -1;
        made_ = queued_ >= 0 && ::write(queued_, "queued", 6) == 6;
    }
    ~RefusedNames()
    {
        if (queued_ >= 0)
            ::close(queued_);
    }
    RefusedNames(const RefusedNames&) = delete;
    RefusedNames& operator=(const RefusedNames&) = delete;

    // False when the names could not all be made.
    bool made() const { return made_; }
    const std::vector<Name>& all() const { return names_; }

    // What a writer changed ("" for nothing): a file made where the link
    // points, the link no longer a link, the folder written in, the pipe
    // read or written, the tape opened (its close rewinds it). Once only:
    // the pipe is drained.
    std::string untouched()
    {
        std::string changed;
        if (kernel_.exists(target_))
            changed += "a file was made where the link points; ";
        struct stat info {};
        if (::lstat(names_[0].path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            changed += "the link is gone; ";
        if (::rmdir(names_[1].path.c_str()) != 0)
            changed += "the folder is not left empty; ";
        char back[64] = {};
        if (::read(queued_, back, sizeof back) != 6)
            changed += "the pipe was read or written; ";
        if (tape_->opens() != 0 || tape_->rewinds() != 0)
            changed += "the tape was opened; ";
        return changed;
    }

private:
    Sim::Kernel& kernel_;
    std::string target_; // in the simulated tree
    std::shared_ptr<RewindingTape> tape_;
    std::vector<Name> names_;
    int queued_ = -1;
    bool made_ = false;
};

} // namespace TestSupport
