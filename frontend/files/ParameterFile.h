// The parameter files of the tuning commands: one name and value a line,
// comments starting with "#" or "/".
#pragma once

#include "common/streams/NamedFile.h"

namespace Common {
class ReplacedFile;
}

#include <cstdint>
#include <string>
#include <vector>

struct key_val {
    std::string name;
    std::string value;
};

struct fileconfig_t {
    std::vector<key_val> entries;
    std::string path;
};

// A parameter file larger than this is no parameter file: it is not read.
constexpr uint64_t ParameterFileLimit = 1024 * 1024;

int config_init(const char* path, fileconfig_t* record);
void config_creator(const char* path, fileconfig_t* record);
// Reads the parameter file a user named as `path` into `record`: only a
// regular file, opened without waiting (see Common::openRegularFile), and
// no larger than ParameterFileLimit. False when it was not read whole, with
// `error`: ENOENT for a name that names nothing, EISDIR or EINVAL for a
// name that stands for no regular file, EFBIG for a file past the bound.
bool config_read_file(const std::string& path, fileconfig_t& record, int& error);
// The line that says why the file was not read, for a name that stands
// for no regular file or a file past the bound; empty otherwise.
std::string config_unread_text(const std::string& path, int error);
// The value of the entry named `name` (without regard to case), or null.
const char* config_read(const char* name, const fileconfig_t* record);
// One parameter line (or a commented line, led by `marker`) as a file
// holds it.
std::string config_line(const char* name, const char* value, char marker, bool commented);
// The head of a written file: an empty commented line, the commented line
// of `name` and `value` (the profile or mode saved) and an empty line
// after the marker, each led by the marker `#`.
std::string config_heading(const char* name, const char* value);
// True when nothing is at `path`, or the user agrees to replace the file
// there.
bool config_may_replace(const std::string& path);
// Writes `text` (lines made by config_line) as the whole parameter file
// `path`: the file takes the name only once every byte was written (see
// Common::ReplacedFile), so that a full disk, a failed write or a name
// refused leaves what was there as it was. True when written; otherwise
// "\nUnable to write to file\n" and the reason are said on standard
// output and the errno goes to `error`. `links`: Refused for a name of the
// program's own in a tree it makes (the support archive's).
bool config_write_whole(const std::string& path, const std::string& text, int& error,
                        Common::NamedFile::Links links = Common::NamedFile::Links::Followed);
// The same into the file `file` made already (its path() named in the
// messages).
bool config_write_whole(Common::ReplacedFile& file, const std::string& text, int& error,
                        Common::NamedFile::Links links = Common::NamedFile::Links::Followed);
