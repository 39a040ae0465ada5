// Opens a name a user gave for a file read whole (a firmware or
// configuration image, a saved configuration): only a regular file is
// opened. The name is looked up as the kernel finds it (the kernel follows
// the links on the way, never the program) without opening what it names,
// so that a FIFO no one writes to does not hold the run in open() and a
// device node (/dev/zero, a tape's rewinding node) is never opened; the
// regular file found is then opened without waiting, and the descriptor
// opened is checked to be that very regular file, so that the file checked
// is the file read.
//
//     int error = 0;
//     const int fd = Common::openRegularFile(path, error);
//     if (fd < 0 && Common::noRegularFile(error)) say(Common::unreadFileText(path, error));
#pragma once

#include <cstdio>
#include <string>

namespace Common {

// A descriptor open for reading (O_CLOEXEC), or -1 with `error` set: EISDIR
// for a folder, EINVAL for a device node, a pipe or a socket, ENOENT for a
// name that names nothing (a link to nothing included), ESTALE for a name
// given to another file between the look-up and the open, the kernel's own
// errno otherwise (EACCES, ENOTDIR, ELOOP, ...).
int openRegularFile(const std::string& path, int& error);

// The same as a stdio stream the caller closes; null with `error` set.
std::FILE* openRegularStream(const std::string& path, int& error);

// Whether `error` is the refusal of a name that stands for no regular file
// (a folder, a device node, a pipe or a socket), which nothing opened.
bool noRegularFile(int error);

// The one line that names such a refused file and why it is not read.
std::string unreadFileText(const std::string& path, int error);

} // namespace Common
