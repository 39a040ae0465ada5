#include "common/text/SecretWipe.h"

namespace Common {

void wipeBytes(void* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return;
    volatile unsigned char* target = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i)
        target[i] = 0;
}

void wipeText(std::string& text)
{
    if (!text.empty())
        wipeBytes(&text[0], text.size());
    text.clear();
}

} // namespace Common
