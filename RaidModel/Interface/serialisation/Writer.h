// The interface through which every node of the object tree writes its
// attributes: writeTo() writes the full set, writeToXML() the set kept in a
// saved user configuration. Every attribute operation takes the attribute's
// name first and then its value.
#pragma once

class Addr;
class RaidObject;

class Writer {
public:
    virtual ~Writer() = default;

    virtual void writeChar(const char* name, char value) = 0;
    virtual void writeUChar(const char* name, unsigned char value) = 0;
    virtual void writeLong(const char* name, long value) = 0;
    virtual void writeULong(const char* name, unsigned long value) = 0;
    virtual void writeShort(const char* name, short value) = 0;
    virtual void writeUShort(const char* name, unsigned short value) = 0;
    virtual void writeInt(const char* name, int value) = 0;
    virtual void writeUInt(const char* name, unsigned int value) = 0;
    virtual void writeUIntHex(const char* name, unsigned int value) = 0;
    virtual void writeFloat(const char* name, float value) = 0;
    virtual void writeDouble(const char* name, double value) = 0;
    virtual void writeU64(const char* name, unsigned long long value) = 0;
    virtual void writeI64(const char* name, long long value) = 0;
    // A count of logical blocks.
    virtual void writeBlockT(const char* name, unsigned long long value) = 0;
    virtual void writeBool(const char* name, bool value) = 0;
    virtual void writeString(const char* name, const char* value) = 0;
    // Clears the top bit of every byte of `value`, in place, then writes it
    // as writeString() does.
    virtual void writeASCIIString(const char* name, char* value) = 0;
    virtual void writeObject(const RaidObject* object) = 0;
    virtual void writeObject(const RaidObject& object) = 0;
    virtual void writeObject(const Addr* addr) = 0;
    virtual void writeObject(const Addr& addr) = 0;
    // The address IDs that are set, in address order.
    virtual void writeAddr(const Addr* addr) = 0;
    virtual void writeAddrDefinedIDsOnly(const Addr& addr) = 0;
    virtual void writeAddr(const Addr& addr) = 0;
    virtual void writeTree(const RaidObject* root) = 0;
    virtual void writeTree(const RaidObject& root) = 0;
    virtual void writeRawString(const char* text) = 0;
    // `length` bytes of `data` as hexadecimal pairs separated by blanks.
    virtual void writeBinary(const char* name, const char* data, unsigned long length) = 0;
    virtual void addTag(const char* text) = 0;
};
