/*
 * Appends text to a heap array, moving it to a larger one when needed and updating the caller's
 * pointer at each move.
 */
#include "RaidModel/Interface/serialisation/GrowingTextBuffer.h"

#include <cstring>

namespace {
constexpr unsigned long FirstCapacity = 512;
constexpr unsigned long DoublingLimit = 65535;
constexpr unsigned long LargeStep = 65536;
} // namespace

void GrowingTextBuffer::append(const char* text, unsigned long length)
{
    const unsigned long needed = strSize_ + length + 2;
    if (buffSize_ == 0) {
        // An array taken over from the caller is freed here and its text is not kept.
        delete[] buffer_;
        buffSize_ = needed > FirstCapacity ? needed : FirstCapacity;
        buffer_ = new char[buffSize_];
        buffer_[0] = '\0';
        if (outText_ != nullptr)
            *outText_ = buffer_;
    } else if (needed > buffSize_) {
        unsigned long grownSize = buffSize_;
        // From 512 with 1500 needed, the size goes to 1024, then 2048.
        while (grownSize < needed)
            grownSize = grownSize <= DoublingLimit ? grownSize * 2 : grownSize + LargeStep;
        char* grown = new char[grownSize];
        // The terminator is not copied; append writes a new one after the added text.
        std::memcpy(grown, buffer_, strSize_);
        delete[] buffer_;
        buffer_ = grown;
        buffSize_ = grownSize;
        if (outText_ != nullptr)
            *outText_ = buffer_;
    }
    std::memcpy(buffer_ + strSize_, text, length);
    strSize_ += length;
    buffer_[strSize_] = '\0';
}

void GrowingTextBuffer::appendText(const char* text)
{
    if (text != nullptr && *text != '\0')
        append(text, std::strlen(text));
}
