// Writes the object tree as configuration XML into a growing text buffer
// that it hands to the caller: writeTree() the whole configuration (every
// node, full attribute sets), writeUserConfigTree() the user configuration
// (user attribute sets, without enclosure-device, SAS phy and SAS
// connector subtrees). No declaration and no wrapper element is written.
//
// The buffer belongs to the writer and goes with it: the caller copies
// getBuffSize() bytes from its pointer before destroying the writer.
#pragma once

#include "RaidModel/Interface/serialisation/GrowingTextBuffer.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <string>

class Addr2;

class XMLWriter : public Writer {
public:
    // `outText` is the caller's pointer, null in every caller; the writer
    // stores every new buffer address into it.
    explicit XMLWriter(char** outText);
    ~XMLWriter() override;
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    void writeChar(const char* name, char value) override;
    void writeUChar(const char* name, unsigned char value) override;
    void writeLong(const char* name, long value) override;
    void writeULong(const char* name, unsigned long value) override;
    void writeShort(const char* name, short value) override;
    void writeUShort(const char* name, unsigned short value) override;
    void writeInt(const char* name, int value) override;
    void writeUInt(const char* name, unsigned int value) override;
    void writeUIntHex(const char* name, unsigned int value) override;
    void writeFloat(const char* name, float value) override;
    void writeDouble(const char* name, double value) override;
    void writeU64(const char* name, unsigned long long value) override;
    void writeI64(const char* name, long long value) override;
    void writeBlockT(const char* name, unsigned long long value) override;
    void writeBool(const char* name, bool value) override;
    // A null value is refused: nothing is written.
    void writeString(const char* name, const char* value) override;
    void writeASCIIString(const char* name, char* value) override;
    void writeObject(const RaidObject* object) override;
    void writeObject(const RaidObject& object) override;
    void writeObject(const Addr* addr) override;
    void writeObject(const Addr& addr) override;
    void writeAddr(const Addr* addr) override;
    void writeAddrDefinedIDsOnly(const Addr& addr) override;
    void writeAddr(const Addr& addr) override;
    void writeTree(const RaidObject* root) override;
    void writeTree(const RaidObject& root) override;
    void writeRawString(const char* text) override;
    void writeBinary(const char* name, const char* data, unsigned long length) override;
    void addTag(const char* text) override;

    virtual void writeDoubleToThreeDecimal(const char* name, double value);
    virtual void writeObject(const Addr2* addr);
    virtual void writeObject(const Addr2& addr);
    // All eight IDs, set or not.
    virtual void writeAddrAll(const Addr* addr);
    virtual void writeAddrAll(const Addr& addr);
    // "nexlorType" when the family is not 0, then the IDs that are set.
    virtual void writeAddr2(const Addr2* addr);
    virtual void writeAddr2(const Addr2& addr);
    // "nexlorType" always, then all eight IDs.
    virtual void writeAddr2All(const Addr2* addr);
    virtual void writeAddr2All(const Addr2& addr);
    virtual void writeUserConfigTree(const RaidObject* root);
    // The capacity of the buffer in bytes (0 before the first append) and
    // the length of its text.
    virtual unsigned long getBuffSize() const;
    virtual unsigned long getStrSize() const;

private:
    void append(const std::string& text) { out.append(text.data(), text.size()); }
    // Appends " name=\"value\"" from the value already in workArea.
    void appendAttribute(const char* name);
    void writeFormatted(const char* name, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    void writeEscaped(const char* name, const char* value);
    void writeIds(const Addr& addr, bool all);
    void appendIndent(unsigned long limit);
    // Both tree walks; `userConfig` selects the attribute set and the
    // subtrees left out.
    void walk(const RaidObject* node, bool userConfig);

    GrowingTextBuffer out;
    std::string workArea;
    unsigned long indent = 0;
    unsigned long indentStep = 4;
};
