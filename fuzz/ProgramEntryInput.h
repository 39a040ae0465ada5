// The input of the program_entry target: the first byte picks the command
// word of the command table, the text up to the first NUL gives the words
// after it ("@" names the input file) and the bytes after the NUL are the
// input file. Run through the program's entry on the simulated "mixed"
// machine.
#pragma once

#include "frontend/entry/CommandTable.h"
#include "fuzz/FuzzCommandLine.h"
#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ProgramEntryInput {

// The command line an input gives (empty for an empty input), and the file
// in `file`.
inline std::vector<std::string> lineOf(const uint8_t* data, size_t size, std::string& file)
{
    file.clear();
    size_t rows = 0;
    const CommandRow* table = commandRows(rows);
    if (size == 0 || rows == 0)
        return {};
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t end = rest.find('\0');
    std::vector<std::string> words(1, table[data[0] % rows].word);
    const std::vector<std::string> given = splitWords(rest.substr(0, end));
    words.insert(words.end(), given.begin(), given.end());
    if (end != std::string::npos)
        file = rest.substr(end + 1);
    return words;
}

// Runs the input's line on its file; the program's exit code, or -1 when
// the line was not run.
inline int run(const uint8_t* data, size_t size)
{
    std::string file;
    const std::vector<std::string> words = lineOf(data, size, file);
    return words.empty() ? -1 : FuzzProgram::run(words, file);
}

} // namespace ProgramEntryInput
