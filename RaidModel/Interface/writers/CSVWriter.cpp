#include "RaidModel/Interface/writers/CSVWriter.h"

#include <cstdio>

CSVWriter::CSVWriter(char** text) : out(text) {}

CSVWriter::~CSVWriter() = default;

void CSVWriter::writeRawString(const char* text) { out.appendText(text); }

void CSVWriter::writeULong(unsigned long value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu,", value);
    out.append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeUInt(unsigned int value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%u,", value);
    out.append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeInt(int value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d,", value);
    out.append(text, static_cast<unsigned long>(length));
}

void CSVWriter::writeU64(unsigned long long value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%llu,", value);
    out.append(text, static_cast<unsigned long>(length));
}
