#include "common/text/CharacterCut.h"

#include <cstring>

namespace Common {

namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t characterBoundaryCut(const char* text, std::size_t limit)
{
    const std::size_t length = text == nullptr ? 0 : strnlen(text, limit);
    if (length == 0 || !continuationByte(text[length]))
        return length;
    std::size_t lead = length;
    while (lead != 0 && continuationByte(text[lead - 1]))
        --lead;
    return lead != 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xC0 ? lead - 1 : length;
}

} // namespace Common
