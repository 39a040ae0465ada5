// The parameter files of the tuning commands: one name and value a line,
// comments starting with "#" or "/".
#pragma once

#include <string>
#include <vector>

struct key_val {
    std::string name;
    std::string value;
};

struct fileconfig_t {
    std::vector<key_val> entries;
    char marker = '#';
    bool written = false;
    std::string path;
};

int config_init(const char* path, fileconfig_t* record);
void config_creator(const char* path, fileconfig_t* record);
// The value of the entry named `name` (without regard to case), or null.
const char* config_read(const char* name, const fileconfig_t* record);
// One parameter line (or a commented line, led by `marker`) as a file
// holds it.
std::string config_line(const char* name, const char* value, char marker, bool commented);
// True when nothing is at `path`, or the user agrees to replace the file
// there.
bool config_may_replace(const std::string& path);
// Writes one parameter line (or a commented line); 1 when written, 0 when
// the user declined or the file could not be opened or did not take the
// line whole.
int config_overwrite(const char* name, const char* value, fileconfig_t* record, bool commented);
