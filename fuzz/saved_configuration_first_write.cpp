// The saved-configuration round trip from the first write on: a text the
// reader takes is written, and what was written reads back into a tree
// that writes the very same text. A reader that matches what it reads
// otherwise than the writer writes it (a drive's record taken by one
// logical drive on the first read and by another, or none, on the next)
// gives two texts. The user configuration SAVECONFIG would write of
// either tree is the same too.
#include "fuzz/SavedConfigurationText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string first, second, firstUser, secondUser;
    if (!SavedConfigurationText::writtenTwice(reinterpret_cast<const char*>(data), size, first, second, &firstUser,
                                              &secondUser))
        return 0;
    if (second != first) {
        std::fprintf(stderr, "the first text written reads back as another:\n%s\n---\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    // What SAVECONFIG would save of either read: the numbers the full tree
    // wrote are read back as they were.
    if (secondUser != firstUser) {
        std::fprintf(stderr, "the user configuration changes with a read of the written text:\n%s\n---\n%s\n",
                     firstUser.c_str(), secondUser.c_str());
        std::abort();
    }
    return 0;
}
