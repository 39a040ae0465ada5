// A file's access list (its POSIX ACL, the "system.posix_acl_access"
// attribute) carried to the file written in its place. Under such a list
// the group bits of the mode are the list's mask, not the owning group's
// permissions: a file that kept only the mode would let in every entry the
// mask allows (a member of the owning group the list denied, say).
#pragma once

#include <string>
#include <sys/types.h>

namespace Common {

class AccessList {
public:
    // The list of the open file `fd`: none, read, or not known (the file
    // could not be asked).
    static AccessList of(int fd);
    // A file that could not be opened to ask: its list is not known.
    static AccessList unknown();

    // Gives the open file `fd` (written in place of the file the list is
    // of, and open to its writer alone until now) this list, or none when
    // that file had none, and then that file's permissions `mode`: the
    // list is there before the mode opens the file to anyone. A list that
    // is not known, or that `fd` cannot take, leaves the group's and
    // others' bits clear, so that nobody the old list may have kept out
    // reads it through them.
    void giveTo(int fd, mode_t mode) const;

private:
    enum class Kind { None, Read, Unknown };
    Kind kind_ = Kind::Unknown;
    std::string list_;
};

} // namespace Common
