// Another user's hand on the folders on a writer's way, at one step of
// the writer: a kernel in front of the simulated one that, the first time
// the writer makes a file exclusively (its unfinished file) or moves one
// by name within a held folder, first runs the test's change of the tree
// (a folder moved away and a link to another folder put at its name, a
// file's name turned into a link), then lets the call go on. Given a
// name, only a file whose name begins with it (the unfinished file's, or
// the name moved to) is waited for. In force while a Sim::KernelOverride
// of it lives:
//
//     TestSupport::FolderExchange swap(TestSupport::FolderExchange::At::Making,
//                                      [&] { TestSupport::FolderExchange::folderToLink(mine, theirs); });
//     Sim::KernelOverride exchanged(swap);
#pragma once

#include "simulator/kernel/AnswerAlteringKernel.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

namespace TestSupport {

class FolderExchange : public Sim::AnswerAlteringKernel {
public:
    enum class At {
        Making, // before the writer makes its unfinished file
        Moving, // before it moves that file over the name
    };
    FolderExchange(At at, std::function<void()> change, std::string name = std::string())
        : Sim::AnswerAlteringKernel([](unsigned long, const std::vector<Sim::AnswerSpan>&) {}), at_(at),
          change_(std::move(change)), name_(std::move(name))
    {
    }
    bool changed() const { return changed_; }

    int open(const std::string& path, int flags, mode_t mode = 0) override
    {
        if (at_ == At::Making && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL))
            changeOnce(path.substr(path.rfind('/') + 1));
        return Sim::AnswerAlteringKernel::open(path, flags, mode);
    }
    int openAt(int folder, const std::string& name, int flags, mode_t mode = 0) override
    {
        if (at_ == At::Making && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL))
            changeOnce(name);
        return Sim::AnswerAlteringKernel::openAt(folder, name, flags, mode);
    }
    int renameAt(int folder, const std::string& from, const std::string& to) override
    {
        if (at_ == At::Moving)
            changeOnce(to);
        return Sim::AnswerAlteringKernel::renameAt(folder, from, to);
    }

    // The folder `folder` moved away (to "<folder>.moved") and a link to
    // `elsewhere` put at its name, owned by `owner` when the process may
    // give it.
    static void folderToLink(const std::string& folder, const std::string& elsewhere, uid_t owner)
    {
        if (::rename(folder.c_str(), (folder + ".moved").c_str()) != 0 ||
            ::symlink(elsewhere.c_str(), folder.c_str()) != 0)
            return;
        if (::geteuid() == 0 && ::lchown(folder.c_str(), owner, owner) != 0) {
            // Left the administrator's.
        }
    }
    // The file `file` removed and a link to `elsewhere` put at its name.
    static void fileToLink(const std::string& file, const std::string& elsewhere)
    {
        if (::unlink(file.c_str()) == 0 && ::symlink(elsewhere.c_str(), file.c_str()) != 0) {
            // Left without the name.
        }
    }

private:
    void changeOnce(const std::string& file)
    {
        if (changed_ || file.compare(0, name_.size(), name_) != 0)
            return;
        changed_ = true;
        change_();
    }

    const At at_;
    const std::function<void()> change_;
    const std::string name_;
    bool changed_ = false;
};

} // namespace TestSupport
