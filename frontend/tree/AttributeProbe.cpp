#include "frontend/tree/AttributeProbe.h"

#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>

namespace Frontend {

namespace {

// A writer that keeps the first value written under one name and ignores
// everything else.
class Probe : public Writer {
public:
    explicit Probe(const char* wanted) : wanted(wanted) {}

    void writeChar(const char* name, char value) override { take(name, static_cast<uint64_t>(value)); }
    void writeUChar(const char* name, unsigned char value) override { take(name, value); }
    void writeLong(const char* name, long value) override { take(name, static_cast<uint64_t>(value)); }
    void writeULong(const char* name, unsigned long value) override { take(name, value); }
    void writeShort(const char* name, short value) override { take(name, static_cast<uint64_t>(value)); }
    void writeUShort(const char* name, unsigned short value) override { take(name, value); }
    void writeInt(const char* name, int value) override { take(name, static_cast<uint64_t>(value)); }
    void writeUInt(const char* name, unsigned int value) override { take(name, value); }
    void writeUIntHex(const char* name, unsigned int value) override { take(name, value); }
    void writeFloat(const char*, float) override {}
    void writeDouble(const char*, double) override {}
    void writeU64(const char* name, unsigned long long value) override { take(name, value); }
    void writeI64(const char* name, long long value) override { take(name, static_cast<uint64_t>(value)); }
    void writeBlockT(const char* name, unsigned long long value) override { take(name, value); }
    void writeBool(const char* name, bool value) override { take(name, value ? 1 : 0); }
    void writeString(const char*, const char*) override {}
    void writeASCIIString(const char*, char*) override {}
    void writeObject(const RaidObject*) override {}
    void writeObject(const RaidObject&) override {}
    void writeObject(const Addr*) override {}
    void writeObject(const Addr&) override {}
    void writeAddr(const Addr*) override {}
    void writeAddrDefinedIDsOnly(const Addr&) override {}
    void writeAddr(const Addr&) override {}
    void writeTree(const RaidObject*) override {}
    void writeTree(const RaidObject&) override {}
    void writeRawString(const char*) override {}
    void writeBinary(const char*, const char*, unsigned long) override {}
    void addTag(const char*) override {}

    bool found = false;
    uint64_t value = 0;

private:
    void take(const char* name, uint64_t written)
    {
        if (!found && name != nullptr && std::strcmp(name, wanted) == 0) {
            found = true;
            value = written;
        }
    }

    const char* wanted;
};

} // namespace

bool numericAttribute(const RaidObject& object, const char* name, uint64_t& value)
{
    Probe probe(name);
    object.writeTo(&probe);
    value = probe.value;
    return probe.found;
}

} // namespace Frontend
