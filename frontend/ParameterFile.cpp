/*
 * Reads a text file of name and value pairs into a record, looks names up in it, and writes lines
 * back to the same path. Loading fills the entries in memory, while writing goes straight to the
 * file and leaves those entries alone. The record's written flag links the writes: the first one
 * starts the file afresh, the later ones append.
 */
#include "frontend/ParameterFile.h"

#include "frontend/ArgumentHelpers.h"
#include "frontend/Prompts.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

int config_init(const char* path, fileconfig_t* record)
{
    if (path == nullptr || record == nullptr)
        return 0;
    record->path = path;
    record->written = false;
    // A file that cannot be opened is no error here: the result is still 1 and no entries are
    // added.
    config_creator(path, record);
    return 1;
}

void config_creator(const char* path, fileconfig_t* record)
{
    if (path == nullptr || record == nullptr)
        return;
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return;
    char buffer[1024];
    bool lineStart = true;
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string text = buffer;
        const bool starts = lineStart;
        // A line longer than 1023 characters arrives in several pieces. Only a piece that follows
        // a newline is parsed, so the tail of a long line is not taken for a new name.
        lineStart = !text.empty() && text.back() == '\n';
        if (!starts || text.empty() || text[0] == '#' || text[0] == '/')
            continue;
        std::istringstream words(text);
        key_val entry;
        if (!(words >> entry.name))
            continue;
        words >> entry.value;
        // A repeated name, in any case, replaces the earlier entry, so the last one in the file
        // wins.
        for (auto it = record->entries.begin(); it != record->entries.end(); ++it)
            if (sameWord(it->name.c_str(), entry.name.c_str())) {
                record->entries.erase(it);
                break;
            }
        record->entries.push_back(entry);
    }
    std::fclose(file);
}

const char* config_read(const char* name, const fileconfig_t* record)
{
    if (name == nullptr || record == nullptr)
        return nullptr;
    for (const key_val& entry : record->entries)
        if (sameWord(entry.name.c_str(), name))
            return entry.value.c_str();
    return nullptr;
}

int config_overwrite(const char* name, const char* value, fileconfig_t* record, bool commented)
{
    if (record == nullptr)
        return 0;
    FILE* file = nullptr;
    if (!record->written) {
        struct stat info {};
        if (::stat(record->path.c_str(), &info) == 0) {
            std::printf("\n %s file exists.", record->path.c_str());
            if (!userwarning("\nAre you sure you want to continue?\n"))
                return 0;
        }
        file = std::fopen(record->path.c_str(), "w");
    } else {
        file = std::fopen(record->path.c_str(), "a");
    }
    if (file == nullptr) {
        std::fputs("\nUnable to write to file\n", stdout);
        return 0;
    }
    if (name == nullptr || value == nullptr) {
        const char* n = name == nullptr ? "" : name;
        const char* v = value == nullptr ? "" : value;
        if (commented)
            std::fprintf(file, "%c %s %s\n", record->marker, n, v);
        else
            std::fprintf(file, "%s %s\n", n, v);
    } else if (commented) {
        // Width 43 gives 42 characters, and the marker and its space add two, which matches the 44
        // characters of width 45 below. Values therefore start in the same column, and longer
        // names are cut.
        std::fprintf(file, "%c %s %s\n", record->marker, formattedLabel(0, name, 43).c_str(), value);
    } else {
        std::fprintf(file, "%s %s\n", formattedLabel(0, name, 45).c_str(), value);
    }
    record->written = true;
    std::fclose(file);
    return 1;
}
