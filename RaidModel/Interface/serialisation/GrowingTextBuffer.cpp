#include "RaidModel/Interface/serialisation/GrowingTextBuffer.h"

#include <cstring>

namespace {
constexpr unsigned long FirstCapacity = 512;
constexpr unsigned long DoublingLimit = 65535;
constexpr unsigned long LargeStep = 65536;
} // namespace

void appendToGrowingText(char*& buffer, unsigned long& buffSize, unsigned long& strSize, char** outText,
                         const char* text, unsigned long length)
{
    const unsigned long needed = strSize + length + 2;
    if (buffSize == 0) {
        delete[] buffer;
        buffSize = needed > FirstCapacity ? needed : FirstCapacity;
        buffer = new char[buffSize];
        buffer[0] = '\0';
        if (outText != nullptr)
            *outText = buffer;
    } else if (needed > buffSize) {
        unsigned long capacity = buffSize;
        while (capacity < needed)
            capacity = capacity <= DoublingLimit ? capacity * 2 : capacity + LargeStep;
        char* grown = new char[capacity];
        std::memcpy(grown, buffer, strSize);
        delete[] buffer;
        buffer = grown;
        buffSize = capacity;
        if (outText != nullptr)
            *outText = buffer;
    }
    std::memcpy(buffer + strSize, text, length);
    strSize += length;
    buffer[strSize] = '\0';
}
