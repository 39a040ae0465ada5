// Opens a file of the program's own name for writing: a debug or console
// log in the debug directory, a dump in the working directory. The name is
// looked up by the rule of every writer (see NamedFile), without opening
// what it names: a folder, a device node, a pipe or a socket is refused
// unopened, never waited on, and the file checked is the file opened. A
// symbolic link at the name is refused, not followed: such a name is
// nobody's choice of where the file goes. A free name gets a file of its
// own, made exclusively and not through a link.
//
//     int error = 0;
//     const int fd = Common::openProgramFileForWriting(path, Common::Writing::Appended, error, 0600);
#pragma once

#include "common/streams/NamedFileWriting.h"

#include <string>
#include <sys/types.h>

namespace Common {

// A descriptor open for writing (O_CLOEXEC), or -1 with `error` set to the
// reason (an errno: ELOOP for a link, EISDIR for a folder, EINVAL for a
// device node, a pipe or a socket). `mode`, before the umask, is that of a
// file made for a free name.
int openProgramFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode);

// Opens, with `flags` (no O_CREAT; O_CLOEXEC is added), the file of the
// program's own name that is there already: a file read where it stands
// or one that is written only when someone made it. The name is looked
// up as above: only a regular file of that very name is opened, a link,
// a folder, a device node, a pipe or a socket is refused unopened; a
// free name makes nothing. -1 with `error` set: ENOENT for a free name,
// the refusals of NamedFile, or the kernel's own errno for the open
// (EACCES for a file the flags may not open).
int openExistingProgramFile(const std::string& path, int flags, int& error);

} // namespace Common
