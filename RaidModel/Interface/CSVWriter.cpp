/*
 * Builds a growing, zero-terminated text in memory, in which each number is followed by a comma
 * and raw strings stand as given. Every write ends in append, which makes room, copies and
 * terminates anew. The caller's pointer, when given, is set again whenever the buffer moves, so
 * that variable must outlive the last append; the buffer itself is freed with the writer.
 */
#include "RaidModel/Interface/CSVWriter.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned long FirstCapacity = 512;
constexpr unsigned long DoublingLimit = 65535;
constexpr unsigned long LargeStep = 65536;

} // namespace

CSVWriter::CSVWriter(char** text) : outText(text)
{
    // A text already there becomes the writer's to free with delete[], so it must be null or come
    // from new[].
    if (outText != nullptr)
        buffer = *outText;
}

CSVWriter::~CSVWriter() { delete[] buffer; }

// `text` must not point into the buffer, which may be freed before the copy.
void CSVWriter::append(const char* text, unsigned long length)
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
        // Doubling takes 512 up to 65536, which is past the limit; from there each step adds
        // 65536, so 131072 comes next.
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

void CSVWriter::writeRawString(const char* text)
{
    if (text != nullptr && *text != '\0')
        append(text, std::strlen(text));
}

void CSVWriter::writeULong(unsigned long value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu,", value);
    append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeUInt(unsigned int value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%u,", value);
    append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeInt(int value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d,", value);
    append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeU64(unsigned long long value)
{
    // The longest value has 20 digits: with comma and zero, 22 of the 32 bytes.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%llu,", value);
    append(text, static_cast<unsigned long>(length));
}
