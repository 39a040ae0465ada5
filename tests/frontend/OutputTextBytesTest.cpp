// Every text the front end prints is plain ASCII: a byte above 0x7E is not
// valid UTF-8 on its own and shows as garbage on a Linux terminal. The
// test reads every string literal of the front end's sources (messages,
// help texts, menu lines, display and status tables), decodes its escapes
// and looks for such bytes; the one status text the firmware API's table
// gives with a typographic apostrophe, written as UTF-8, is the exception.
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Literals that carry a byte above 0x7E as the tables give them.
const std::set<std::string> Allowed = {
    "The configuration in the FIB doesn\xE2\x80\x99",
};

struct Literal {
    std::string text; // decoded
    int line;
};

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// One escape after the backslash at `i`; leaves `i` on its last character.
void decodeEscape(const std::string& src, size_t& i, std::string& out)
{
    const char c = src[++i];
    switch (c) {
    case 'n': out += '\n'; return;
    case 't': out += '\t'; return;
    case 'r': out += '\r'; return;
    case 'a': out += '\a'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'v': out += '\v'; return;
    case 'x': {
        unsigned long value = 0;
        while (i + 1 < src.size() && isHex(src[i + 1]))
            value = value * 16 + std::stoul(std::string(1, src[++i]), nullptr, 16);
        out += static_cast<char>(value & 0xFF);
        return;
    }
    case 'u':
    case 'U': {
        const size_t digits = c == 'u' ? 4 : 8;
        appendUtf8(out, std::stoul(src.substr(i + 1, digits), nullptr, 16));
        i += digits;
        return;
    }
    default:
        if (c >= '0' && c <= '7') {
            unsigned value = static_cast<unsigned>(c - '0');
            for (int n = 0; n < 2 && i + 1 < src.size() && src[i + 1] >= '0' && src[i + 1] <= '7'; ++n)
                value = value * 8 + static_cast<unsigned>(src[++i] - '0');
            out += static_cast<char>(value & 0xFF);
            return;
        }
        out += c; // \\ \" \' \?
    }
}

// The string literals of one source file, comments and character
// literals skipped.
std::vector<Literal> literalsOf(const std::string& src)
{
    std::vector<Literal> found;
    int line = 1;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n')
                ++i;
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                line += src[i] == '\n' ? 1 : 0;
            ++i;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\')
                    ++i;
        } else if (c == '"') {
            Literal literal{"", line};
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\')
                    decodeEscape(src, i, literal.text);
                else
                    literal.text += src[i];
            }
            found.push_back(literal);
        }
    }
    return found;
}

bool holdsHighByte(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7E)
            return true;
    return false;
}

fs::path frontendSources()
{
    return TestSupport::sourceFolderOf(__FILE__).parent_path().parent_path() / "frontend";
}

} // namespace

TEST(OutputTextBytes, TheReaderFindsEscapedAndRawHighBytes)
{
    const std::string src = "// \x92 in a comment\n"
                            "const char* a = \"doesn\\x92t\"; const char* b = \"it\\222s\";\n"
                            "char q = '\"'; const char* c = \"caf\xC3\xA9 \\\"quoted\\\"\";\n"
                            "/* \"not \x92 a literal\" */ const char* d = \"plain\\n\";\n";
    const std::vector<Literal> literals = literalsOf(src);
    ASSERT_EQ(literals.size(), 4u);
    EXPECT_EQ(literals[0].text, "doesn\x92t");
    EXPECT_EQ(literals[1].text, "it\x92s");
    EXPECT_EQ(literals[2].text, "caf\xC3\xA9 \"quoted\"");
    EXPECT_EQ(literals[3].text, "plain\n");
    EXPECT_EQ(literals[3].line, 4);
    EXPECT_TRUE(holdsHighByte(literals[0].text));
    EXPECT_TRUE(holdsHighByte(literals[2].text));
    EXPECT_FALSE(holdsHighByte(literals[3].text));
}

TEST(OutputTextBytes, EveryFrontEndTextIsAscii)
{
    const fs::path root = frontendSources();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const Literal& literal : literalsOf(src))
            if (holdsHighByte(literal.text) && Allowed.count(literal.text) == 0)
                ADD_FAILURE() << entry.path().string() << ":" << literal.line << ": a byte above 0x7E in \""
                              << literal.text << "\"";
    }
    EXPECT_GT(files, 0u);
}
