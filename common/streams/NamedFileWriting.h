// Opens a name a user gave for writing, by the one rule every writer of a
// user's name follows (see NamedFile): the kernel resolves the links on
// the way; a link that names nothing is refused, never followed to make a
// file where it points; a name that is no regular file (a device node, a
// pipe, a socket, a folder) is refused before anything opens it for
// writing; the file checked is the file opened. A free plain name gets a
// new file, made exclusively and not through a link.
//
// For a file that should be written whole or not at all, ReplacedFile is
// the writer; these are for files written in pieces: logs appended to, and
// files written from the start as a command goes along.
//
//     int error = 0;
//     std::FILE* log = Common::openNamedStreamForWriting(path, Common::Writing::Appended, error);
//     if (log == nullptr) report(path, Common::writtenFileErrorText(error));
#pragma once

#include "common/streams/NamedFile.h"

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace Common {

enum class Writing {
    Appended,          // every write goes at the end; the content stays
    FromStart,         // emptied first, then written from the start
    FromStartReadBack, // as FromStart, and readable too
};

// A descriptor open for writing (O_CLOEXEC), or -1 with `error` set to the
// reason (an errno; see NamedFile::error() for the refusals). `mode`, before
// the umask, is that of a file made for a free name; `made`, when given,
// tells whether this open made the file. `links` is the rule for a link at
// the name (a name of the program's own refuses it: ELOOP).
int openNamedFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode = 0666,
                            bool* made = nullptr, NamedFile::Links links = NamedFile::Links::Followed);

// The same, as a stdio stream the caller closes; null with `error` set.
std::FILE* openNamedStreamForWriting(const std::string& path, Writing writing, int& error, mode_t mode = 0666);

// "The file <name> could not be opened for writing: <reason>.", for the
// message of a name these refused.
std::string unopenedFileText(const std::string& path, int error);

} // namespace Common
