// The program's command lines from outside, on the simulated "mixed"
// machine: the first byte picks the command word of the command table, the
// text up to the first NUL gives the words after it ("@" names the input
// file) and the bytes after the NUL are the input file.
#include "frontend/CommandTable.h"
#include "fuzz/FuzzCommandLine.h"
#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t rows = 0;
    const CommandRow* table = commandRows(rows);
    if (rows == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t end = rest.find('\0');
    std::vector<std::string> words(1, table[data[0] % rows].word);
    const std::vector<std::string> given = splitWords(rest.substr(0, end));
    words.insert(words.end(), given.begin(), given.end());
    FuzzProgram::run(words, end == std::string::npos ? std::string() : rest.substr(end + 1));
    return 0;
}
