// Comma-separated text collected in a growing buffer that the caller reads
// through its own pointer: header texts go in unchanged, every number ends
// with its own comma. Nothing is quoted or escaped. The writer owns the
// buffer and frees it when destroyed.
#pragma once

#include "RaidModel/Interface/serialisation/GrowingTextBuffer.h"

class CSVWriter {
public:
    // `outText` (set to null by the caller) receives every new buffer
    // address; it stays null until the first text is written.
    explicit CSVWriter(char** outText);
    ~CSVWriter();
    CSVWriter(const CSVWriter&) = delete;
    CSVWriter& operator=(const CSVWriter&) = delete;

    // Unsigned decimal and a comma (the whole value).
    virtual void writeULong(unsigned long value);
    // The text unchanged; null or empty adds nothing.
    virtual void writeRawString(const char* text);
    virtual void writeInt(int value);
    virtual void writeUInt(unsigned int value);
    virtual void writeU64(unsigned long long value);

    unsigned long getBuffSize() const { return out.capacity(); }
    unsigned long getStrSize() const { return out.length(); }

private:
    GrowingTextBuffer out;
};
