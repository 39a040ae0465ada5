#include "common/bytes/WireText.h"

#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Common::TextOptions;
using Common::WireBytes;

struct TextCase {
    const char* name;
    std::string reply; // the reply's bytes
    std::size_t offset;
    std::size_t width;
    Common::TextOptions options;
    bool found;
    std::string text;
};

const Common::TextOptions Cut{};
const Common::TextOptions Trimmed = Common::TrimmedText;
const Common::TextOptions Trailing = Common::TrailingTrimmedText;
const Common::TextOptions Whole = Common::WholeFieldText;
const Common::TextOptions Ended = Common::EndedFieldText;
const Common::TextOptions AllBytes = Common::AllBytesText;
const Common::TextOptions TrimmedAllBytes = Common::TrimmedAllBytesText;
const Common::TextOptions TrailingAllBytes = Common::TrailingTrimmedAllBytesText;

std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

const TextCase TextCases[] = {
    {"up to the first NUL", bytes("ABC\0DEF", 7), 0, 7, Cut, true, "ABC"},
    {"no further than the width", "ABCDEF", 1, 3, Cut, true, "BCD"},
    {"a field from its offset", "xxHELLO", 2, 5, Cut, true, "HELLO"},
    {"cut where the reply ends", "ABCD", 2, 8, Cut, true, "CD"},
    {"a field past the reply is empty", "ABCD", 6, 4, Cut, true, ""},
    {"spaces kept without trimming", bytes(" A B \0", 6), 0, 6, Cut, true, " A B "},
    {"trimmed at both ends", bytes("  SN 12  \0", 10), 0, 10, Trimmed, true, "SN 12"},
    {"trimmed and cut", "  AB", 0, 8, Trimmed, true, "AB"},
    {"trimmed at the end alone", bytes("  SN 12 \t\r\0", 12), 0, 12, Trailing, true, "  SN 12"},
    {"trimmed at the end and cut", " AB  ", 0, 8, Trailing, true, " AB"},
    {"a blank field trimmed at the end", bytes("    \0X", 6), 0, 6, Trailing, true, ""},
    {"whole field inside", bytes("ABCDEFGH", 8), 2, 4, Whole, true, "CDEF"},
    {"whole field ended by a NUL", bytes("AB\0D", 4), 0, 4, Whole, true, "AB"},
    {"whole field past the reply is missing", "ABCD", 2, 4, Whole, false, ""},
    {"whole field missing though a NUL ends it", bytes("A\0C", 3), 0, 4, Whole, false, ""},
    {"ended by a NUL inside the reply", bytes("AB\0", 3), 0, 20, Ended, true, "AB"},
    {"ended by its width inside the reply", "ABCDEF", 0, 4, Ended, true, "ABCD"},
    {"not ended before the reply ends", "ABC", 0, 20, Ended, false, ""},
    {"an empty field of an empty reply", "", 0, 4, Ended, false, ""},
    {"every byte kept, NULs too", bytes("AB\0D\0", 5), 0, 5, AllBytes, true, bytes("AB\0D\0", 5)},
    {"every byte, no further than the width", bytes("A\0CDEF", 7), 0, 3, AllBytes, true, bytes("A\0C", 3)},
    {"every byte, cut where the reply ends", bytes("xA\0", 3), 1, 8, AllBytes, true, bytes("A\0", 2)},
    {"every byte trimmed of NULs and spaces at both ends", bytes("\0 SN\0 1 \0\0", 11), 0, 11,
     TrimmedAllBytes, true, bytes("SN\0 1", 5)},
    {"every byte trimmed at the end alone", bytes("\0A \0", 4), 0, 4, TrailingAllBytes, true, bytes("\0A", 2)},
};

TEST(WireText, ReadsEachFieldAsItsOptionsSay)
{
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> data(c.reply.begin(), c.reply.end());
        const Common::WireBytes reply(data.data(), data.size());
        std::string text = "left over";
        EXPECT_EQ(Common::textAt(reply, c.offset, c.width, text, c.options), c.found);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Common::textAt(reply, c.offset, c.width, c.options), c.text);
    }
}

} // namespace
