#include "RaidModel/Interface/writers/XMLWriter.h"
#include "RaidModel/Interface/serialisation/SavedTextForm.h"

#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "common/text/XmlEscape.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned long OpeningIndentLimit = 62;
constexpr unsigned long ClosingIndentLimit = 61;

}  // namespace

XMLWriter::XMLWriter(char** outTextIN) : out(outTextIN) {}

XMLWriter::~XMLWriter() = default;

unsigned long XMLWriter::getBuffSize() const { return out.capacity(); }

unsigned long XMLWriter::getStrSize() const { return out.length(); }

void XMLWriter::appendAttribute(const char* name)
{
    std::string attribute;
    attribute.reserve(workArea.size() + std::strlen(name) + 4);
    attribute += ' ';
    attribute += name;
    attribute += "=\"";
    attribute += workArea;
    attribute += '"';
    append(attribute);
}

void XMLWriter::writeFormatted(const char* name, const char* format, ...)
{
    char text[64];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        length = 0;
    workArea.assign(text, static_cast<size_t>(length) < sizeof text ? length : sizeof text - 1);
    appendAttribute(name);
}

void XMLWriter::writeEscaped(const char* name, const char* value)
{
    workArea.clear();
    for (const char* p = value; *p != '\0'; ++p) {
        if (const char* entity = XmlEscape::referenceOf(*p))
            workArea += entity;
        else if (SavedTextForm::isControlByte(*p))
            workArea += SavedTextForm::ControlByteText;
        else
            workArea += *p;
    }
    appendAttribute(name);
}

void XMLWriter::writeChar(const char* name, char value)
{
    workArea.clear();
    if (const char* entity = XmlEscape::referenceOf(value))
        workArea = entity;
    else if (value != '\0')
        workArea = value;
    appendAttribute(name);
}

void XMLWriter::writeUChar(const char* name, unsigned char value)
{
    writeChar(name, static_cast<char>(value));
}

void XMLWriter::writeLong(const char* name, long value) { writeFormatted(name, "%ld", value); }

void XMLWriter::writeULong(const char* name, unsigned long value)
{
    writeFormatted(name, "%lu", value);
}

void XMLWriter::writeShort(const char* name, short value) { writeFormatted(name, "%d", value); }

void XMLWriter::writeUShort(const char* name, unsigned short value)
{
    writeFormatted(name, "%u", value);
}

void XMLWriter::writeInt(const char* name, int value) { writeFormatted(name, "%d", value); }

void XMLWriter::writeUInt(const char* name, unsigned int value)
{
    writeFormatted(name, "%u", value);
}

void XMLWriter::writeUIntHex(const char* name, unsigned int value)
{
    writeFormatted(name, "0x%x", value);
}

void XMLWriter::writeFloat(const char* name, float value)
{
    writeFormatted(name, "%f", static_cast<double>(value));
}

void XMLWriter::writeDouble(const char* name, double value) { writeFormatted(name, "%f", value); }

void XMLWriter::writeDoubleToThreeDecimal(const char* name, double value)
{
    writeFormatted(name, "%.3f", value);
}

void XMLWriter::writeU64(const char* name, unsigned long long value)
{
    writeFormatted(name, "%llu", value);
}

void XMLWriter::writeI64(const char* name, long long value) { writeFormatted(name, "%lld", value); }

void XMLWriter::writeBlockT(const char* name, unsigned long long value) { writeU64(name, value); }

void XMLWriter::writeBool(const char* name, bool value)
{
    workArea = value ? "true" : "false";
    appendAttribute(name);
}

void XMLWriter::writeString(const char* name, const char* value)
{
    if (value != nullptr)
        writeEscaped(name, value);
}

void XMLWriter::writeASCIIString(const char* name, char* value)
{
    if (value == nullptr)
        return;
    for (char* p = value; *p != '\0'; ++p)
        *p = static_cast<char>(static_cast<unsigned char>(*p) & 0x7f);
    writeString(name, value);
}

void XMLWriter::writeBinary(const char* name, const char* data, unsigned long length)
{
    if (data == nullptr)
        return;
    static const char digits[] = "0123456789abcdef";
    workArea.clear();
    workArea.reserve(length * 3);
    for (unsigned long i = 0; i < length; ++i) {
        if (i != 0)
            workArea += ' ';
        unsigned char byte = static_cast<unsigned char>(data[i]);
        workArea += digits[byte >> 4];
        workArea += digits[byte & 0x0f];
    }
    appendAttribute(name);
}

void XMLWriter::writeRawString(const char* text) { out.appendText(text); }

void XMLWriter::addTag(const char* text)
{
    if (text != nullptr)
        out.append(text, std::strlen(text));
}

void XMLWriter::writeIds(const Addr& addr, bool all)
{
    if (all || addr.getAdapterID() != Addr::Unset)
        writeULong("controllerID", addr.getAdapterID());
    if (all || addr.getArrayID() != Addr::Unset)
        writeULong("arrayID", addr.getArrayID());
    if (all || addr.getLogicalDriveID() != Addr::Unset)
        writeULong("logicalDriveID", addr.getLogicalDriveID());
    if (all || addr.getChannelID() != Addr::Unset)
        writeULong("channelID", addr.getChannelID());
    if (all || addr.getDeviceID() != Addr::Unset)
        writeULong("deviceID", addr.getDeviceID());
    if (all || addr.getChunkID() != Addr::UnsetChunk)
        writeBlockT("chunkID", addr.getChunkID());
    if (all || addr.getItemID() != Addr::Unset)
        writeULong("itemID", addr.getItemID());
    if (all || addr.getSASPhyID() != Addr::Unset)
        writeULong("phyID", addr.getSASPhyID());
}

void XMLWriter::writeAddr(const Addr* addr)
{
    if (addr != nullptr)
        writeIds(*addr, false);
}

void XMLWriter::writeAddr(const Addr& addr) { writeAddr(&addr); }

void XMLWriter::writeAddrDefinedIDsOnly(const Addr& addr) { writeAddr(&addr); }

void XMLWriter::writeAddrAll(const Addr* addr)
{
    if (addr != nullptr)
        writeIds(*addr, true);
}

void XMLWriter::writeAddrAll(const Addr& addr) { writeAddrAll(&addr); }

void XMLWriter::writeAddr2(const Addr2* addr)
{
    if (addr == nullptr)
        return;
    if (addr->getNexlorType() != NEXLOR_TYPE_UNKNOWN)
        writeInt("nexlorType", addr->getNexlorType());
    writeAddr(static_cast<const Addr*>(addr));
}

void XMLWriter::writeAddr2(const Addr2& addr) { writeAddr2(&addr); }

void XMLWriter::writeAddr2All(const Addr2* addr)
{
    if (addr == nullptr)
        return;
    writeInt("nexlorType", addr->getNexlorType());
    writeAddrAll(static_cast<const Addr*>(addr));
}

void XMLWriter::writeAddr2All(const Addr2& addr) { writeAddr2All(&addr); }

void XMLWriter::writeObject(const RaidObject* object)
{
    if (object == nullptr)
        return;
    out.append("<", 1);
    append(object->serializedName());
    object->writeTo(this);
    out.append("/>", 2);
}

void XMLWriter::writeObject(const RaidObject& object) { writeObject(&object); }

void XMLWriter::writeObject(const Addr* addr)
{
    if (addr == nullptr)
        return;
    out.append("<Addr", 5);
    writeAddr(addr);
    out.append("/>", 2);
}

void XMLWriter::writeObject(const Addr& addr) { writeObject(&addr); }

void XMLWriter::writeObject(const Addr2* addr)
{
    if (addr == nullptr)
        return;
    out.append("<Addr", 5);
    writeAddr2(addr);
    out.append("/>", 2);
}

void XMLWriter::writeObject(const Addr2& addr) { writeObject(&addr); }

void XMLWriter::appendIndent(unsigned long limit)
{
    workArea.assign(indent < limit ? indent : limit, ' ');
    append(workArea);
}

void XMLWriter::walk(const RaidObject* node, bool userConfig)
{
    appendIndent(OpeningIndentLimit);
    out.append("<", 1);
    append(node->serializedName());
    if (userConfig)
        node->writeToXML(this);
    else
        node->writeTo(this);
    if (node->getChildCount() == 0) {
        out.append("/>\n", 3);
        return;
    }
    out.append(">\n", 2);
    indent += indentStep;
    for (unsigned long i = 0; i < node->getChildCount(); ++i) {
        const RaidObject* child = node->getChild(static_cast<int>(i));
        if (userConfig)
            writeUserConfigTree(child);
        else
            writeTree(child);
    }
    indent -= indentStep;
    appendIndent(ClosingIndentLimit);
    out.append("</", 2);
    append(node->serializedName());
    out.append(">\n", 2);
}

void XMLWriter::writeTree(const RaidObject* root)
{
    if (root != nullptr)
        walk(root, false);
}

void XMLWriter::writeTree(const RaidObject& root) { writeTree(&root); }

void XMLWriter::writeUserConfigTree(const RaidObject* root)
{
    if (root == nullptr)
        return;
    const char* name = root->serializedName();
    if (std::strcmp(name, "SESEnclosureDevice") == 0 || std::strcmp(name, "SASPhy") == 0 ||
        std::strcmp(name, "SASConnector") == 0)
        return;
    walk(root, true);
}
