/*
 * Works out how a text will read back after being saved, byte by byte.
 */
#include "RaidModel/Interface/serialisation/SavedTextForm.h"

namespace SavedTextForm {

bool isControlByte(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x1f;
}

std::string readBack(const char* text, bool sevenBit)
{
    std::string form;
    if (text == nullptr)
        return form;
    for (const char* p = text; *p != '\0'; ++p) {
        // Masking comes before the control test, so in seven bits 0x81 becomes 0x01 and yields
        // "DELIM".
        const char c = sevenBit ? static_cast<char>(static_cast<unsigned char>(*p) & 0x7f) : *p;
        if (c == '\0')
            break;
        if (isControlByte(c))
            form += ControlByteText;
        else
            form += c;
    }
    return form;
}

} // namespace SavedTextForm
