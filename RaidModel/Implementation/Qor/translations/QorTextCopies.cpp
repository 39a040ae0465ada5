/*
 * Copies run character by character under a caller-given limit and replace what plain ASCII cannot
 * hold by a question mark. The edits work in place on the result. Null pointers are checked before
 * any access, and a null source makes SafeAsciiCopy write an empty text.
 */
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"

#include <cstddef>

namespace {

char printableOrQuestion(unsigned char byte)
{
    if ((byte >= 1 && byte <= 31) || byte >= 128)
        return '?';
    return static_cast<char>(byte);
}

char narrowOf(wchar_t wide)
{
    // The lower bound matters where wchar_t is signed: a negative value becomes '?' too.
    return (wide >= 0 && wide < 128) ? static_cast<char>(wide) : '?';
}

} // namespace

void SafeAsciiCopy(void* dest, const void* src, int count)
{
    if (dest == nullptr)
        return;
    char* out = static_cast<char*>(dest);
    if (src == nullptr || count <= 0) {
        out[0] = '\0';
        return;
    }
    const unsigned char* in = static_cast<const unsigned char*>(src);
    int written = 0;

    while (written < count) {
        unsigned char byte = in[written];
        out[written] = byte == 0 ? '\0' : printableOrQuestion(byte);
        ++written;
        if (byte == 0)
            break;
    }
    // Walk back from the terminator, or from the last byte written when
    // there was none.
    int position = written - 1;
    // The terminator counts as trailing as well, so the walk passes it and clears the blanks
    // before it. A final tab stays, having already become '?'.
    while (position >= 0 && static_cast<unsigned char>(out[position]) <= 32) {
        out[position] = '\0';
        --position;
    }
}

void WCharToBuff(char* dest, const wchar_t* src, unsigned long count)
{
    if (src == nullptr || dest == nullptr)
        return;
    for (unsigned long i = 0; i < count; ++i) {
        dest[i] = narrowOf(src[i]);
        if (src[i] == 0)
            break;
    }
}

void WCharToString(std::string& text, const wchar_t* src, unsigned long count)
{
    if (src == nullptr)
        return;
    for (unsigned long i = 0; i < count && src[i] != 0; ++i)
        text.push_back(narrowOf(src[i]));
}

char* RemoveEndWS(char* text)
{
    if (text == nullptr)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    while (length > 0) {
        char c = text[length - 1];
        if (c != ' ' && !(c >= 9 && c <= 13))
            break;
        text[--length] = '\0';
    }
    return text;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // Continuing behind the inserted text avoids matching it again: "a" to "aa" turns "aba" into
    // "aabaa".
    if (to.find(from) != std::string::npos) {
        std::string::size_type at = 0;
        while ((at = text.find(from, at)) != std::string::npos) {
            text.replace(at, from.size(), to);
            at += to.size();
        }
        return;
    }
    std::string::size_type at;
    while ((at = text.find(from)) != std::string::npos)
        text.replace(at, from.size(), to);
}
