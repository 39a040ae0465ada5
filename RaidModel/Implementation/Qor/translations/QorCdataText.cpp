/*
 * An end marker is blanked in place only when all three of its characters lie before `to`.
 */
#include "RaidModel/Implementation/Qor/translations/QorCdataText.h"

namespace QorCdataText {

void defuse(char* text, std::size_t from, std::size_t to)
{
    if (text == nullptr)
        return;
    for (std::size_t i = from; i + 2 < to; ++i)
        if (text[i] == ']' && text[i + 1] == ']' && text[i + 2] == '>')
            text[i + 2] = ' ';
}

} // namespace QorCdataText
