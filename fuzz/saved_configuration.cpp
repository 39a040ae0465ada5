// The saved-configuration reader: a System built from any text, written
// back, read again and written once more. Reading may refuse the text
// (the parser's exception), but never overruns, leaks or crashes, and the
// tree read from what was written writes the same text again.
#include "fuzz/SavedConfigurationText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using SavedConfigurationText::read;
using SavedConfigurationText::ReadSystem;
using SavedConfigurationText::written;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string first, twice;
    if (!SavedConfigurationText::writtenTwice(reinterpret_cast<const char*>(data), size, first, twice))
        return 0;
    std::vector<char> third(twice.begin(), twice.end());
    ReadSystem last;
    if (!read(third, last) || written(last) != twice) {
        std::fprintf(stderr, "a configuration read back writes another text:\n%s\n---\n%s\n", twice.c_str(),
                     written(last).c_str());
        std::abort();
    }
    return 0;
}
