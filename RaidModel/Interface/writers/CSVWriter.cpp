#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/serialisation/GrowingTextBuffer.h"

#include <cstdio>
#include <cstring>

CSVWriter::CSVWriter(char** text) : outText(text)
{
    if (outText != nullptr)
        buffer = *outText;
}

CSVWriter::~CSVWriter() { delete[] buffer; }

void CSVWriter::append(const char* text, unsigned long length)
{
    appendToGrowingText(buffer, buffSize, strSize, outText, text, length);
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
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%llu,", value);
    append(text, static_cast<unsigned long>(length));
}
