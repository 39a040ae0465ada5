/*
 * Reads parameter files into an ordered list of name and value entries, looks values up in it, and
 * builds and writes the text of new files. On the way in, config_init goes through config_creator
 * to config_read_file, and config_read then searches the filled record. On the way out,
 * config_heading and config_line make the strings, and config_write_whole takes them as one text
 * and commits it only after a complete write. Failures travel as errno values, which are turned
 * into messages at the end.
 */
#include "frontend/files/ParameterFile.h"

#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/files/UnwrittenFile.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/RegularFileReading.h"
#include "common/streams/ReplacedFile.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "platform/ShownPath.h"

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>

// The result 1 says only that both pointers were given. A file that could not be read also gives
// 1, because config_creator keeps the error to itself.
int config_init(const char* path, fileconfig_t* record)
{
    if (path == nullptr || record == nullptr)
        return 0;
    record->path = path;
    config_creator(path, record);
    return 1;
}

void config_creator(const char* path, fileconfig_t* record)
{
    int error = 0;
    if (path != nullptr && record != nullptr)
        config_read_file(path, *record, error);
}

bool config_read_file(const std::string& path, fileconfig_t& record, int& error)
{
    // A FIFO no one writes to, a device that reads without end (/dev/zero)
    // or a folder is refused unopened, and a regular file is read only up
    // to the bound.
    FILE* file = Common::openRegularStream(path, error);
    if (file == nullptr)
        return false;
    struct stat info {};
    if (Platform::current().fstat(Platform::streamDescriptor(file), info) != 0)
        error = errno != 0 ? errno : EIO;
    else if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > ParameterFileLimit)
        error = EFBIG;
    if (error != 0) {
        std::fclose(file);
        return false;
    }
    char buffer[1024];
    bool lineStart = true;
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        // A file that grew past the bound since it was measured.
        const long at = std::ftell(file);
        if (at < 0 || static_cast<uint64_t>(at) > ParameterFileLimit) {
            error = EFBIG;
            std::fclose(file);
            return false;
        }
        std::string text = buffer;
        // fgets hands over at most 1023 characters, so a line of 1500 comes as 1023 and then 477.
        // The second piece finds lineStart false and is skipped, or its words would be taken for a
        // new entry.
        const bool starts = lineStart;
        lineStart = !text.empty() && text.back() == '\n';
        if (!starts || text.empty() || text[0] == '#' || text[0] == '/')
            continue;
        std::istringstream words(text);
        key_val entry;
        if (!(words >> entry.name))
            continue;
        // A name alone keeps an empty value, which config_read returns as an empty string and not
        // as null. Words after the second are ignored.
        words >> entry.value;
        // The later of two equal names wins and moves to the end: "a 1", "b 2", "A 3" leave b 2
        // and A 3. The loop must stop after the erase, which invalidates its iterator.
        for (auto it = record.entries.begin(); it != record.entries.end(); ++it)
            if (sameWord(it->name.c_str(), entry.name.c_str())) {
                record.entries.erase(it);
                break;
            }
        record.entries.push_back(entry);
    }
    const bool read = !std::ferror(file);
    error = read ? 0 : (errno != 0 ? errno : EIO);
    std::fclose(file);
    return read;
}

std::string config_unread_text(const std::string& path, int error)
{
    if (Common::noRegularFile(error))
        return Common::unreadFileText(path, error) + "\n";
    if (error == EFBIG)
        return "The file " + Platform::shownPath(path) + " is larger than any parameter file; it is not read.\n";
    return "";
}

const char* config_read(const char* name, const fileconfig_t* record)
{
    if (name == nullptr || record == nullptr)
        return nullptr;
    // The pointer returned belongs to the entry, so it holds only while the record is unchanged.
    for (const key_val& entry : record->entries)
        if (sameWord(entry.name.c_str(), name))
            return entry.value.c_str();
    return nullptr;
}

std::string config_line(const char* name, const char* value, char marker, bool commented)
{
    const char* n = name == nullptr ? "" : name;
    const char* v = value == nullptr ? "" : value;
    if (name == nullptr || value == nullptr)
        return commented ? std::string(1, marker) + " " + n + " " + v + "\n" : std::string(n) + " " + v + "\n";
    // The marker and its space take two columns: 2 + 43 is the 45 given for a plain line, so the
    // values line up.
    if (commented)
        return std::string(1, marker) + " " + formattedLabel(0, name, 43) + " " + value + "\n";
    return formattedLabel(0, name, 45) + " " + value + "\n";
}

std::string config_heading(const char* name, const char* value)
{
    return config_line("", "", '#', true) + config_line(name, value, '#', true) + config_line("", "\n", '#', true);
}

bool config_may_replace(const std::string& path)
{
    struct stat info {};
    if (Platform::current().stat(path, info) != 0)
        return true;
    std::printf("\n %s file exists.", path.c_str());
    return userwarning("\nAre you sure you want to continue?\n");
}

bool config_write_whole(const std::string& path, const std::string& text, int& error, Common::NamedFile::Links links)
{
    Common::ReplacedFile file(path, 0666, links);
    return config_write_whole(file, text, error, links);
}

bool config_write_whole(Common::ReplacedFile& file, const std::string& text, int& error,
                        Common::NamedFile::Links links)
{
    const std::string& path = file.path();
    const bool opened = file.isOpen();
    if (file.write(text) && file.commit()) {
        error = 0;
        return true;
    }
    // A false result carries a non-zero errno even when the file object recorded none.
    error = file.error() != 0 ? file.error() : EIO;
    std::fputs("\nUnable to write to file\n", stdout);
    if (opened)
        sayNotWrittenWhole(path, error);
    else if (Common::refusedUnopened(error, links))
        std::printf("%s\n", Common::unopenedFileText(path, error).c_str());
    return false;
}
