// The XML pull parser over any text: every token is delivered inside the
// text, and a malformed tag is the parser's own exception, never an overrun.
#include "RaidLib/text/SimpleXmlParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    SimpleXmlParser parser(text.data(), static_cast<unsigned long>(text.size()));
    try {
        unsigned long tokens = 0;
        while (parser.parseNext() && ++tokens < 1000000) {
            if (parser.getTagName() != nullptr)
                (void)std::strlen(parser.getTagName());
            if (parser.getAttrName() != nullptr)
                (void)std::strlen(parser.getAttrName());
            if (parser.getAttrValue() != nullptr)
                (void)std::strlen(parser.getAttrValue());
        }
    } catch (const SimpleXmlException&) {
    }
    return 0;
}
