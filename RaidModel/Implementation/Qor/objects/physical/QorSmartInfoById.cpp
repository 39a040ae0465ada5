// One SMART attribute of a drive, taken from its controller's cached SMART
// statistics XML and handed out as a SmartStats document of its own: the
// controller's identification, this drive's element and the one Attribute
// element. Texts from the controller and the cache are escaped; a
// document the caller's buffer cannot hold gives -14 and an empty text.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";

std::string formattedId(const char* id)
{
    const unsigned long value = id != nullptr ? std::strtoul(id, nullptr, 16) : 0;
    char text[24];
    std::snprintf(text, sizeof text, "0x%02lX", value);
    return text;
}

bool named(const char* text, const char* wanted) { return text != nullptr && std::strcmp(text, wanted) == 0; }

} // namespace

Ret QorHardDrive::getSmartInfoById(char* id, char* value, unsigned long& length)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::getSmartInfoById()");
    Ret ret(0);
    if (length == 0 || value == nullptr) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "Buffer must be greater than zero in size");
        return ret;
    }
    VStream stream(value, length);
    try {
        std::vector<char> cache;
        if (m_pQorAdapter != nullptr)
            cache = m_pQorAdapter->getCachedSmartStatXml();
        cache.push_back('\0');
        const std::string wanted = formattedId(id);
        const long channel = static_cast<long>(getAddr().getChannelID());
        const long device = static_cast<long>(getAddr().getDeviceID());

        char* text = nullptr;
        XMLWriter writer(&text);
        SimpleXmlParser parser(cache.data(), static_cast<unsigned long>(cache.size() - 1));
        long currentChannel = 0;
        long currentId = 0;
        bool found = false;
        bool closed = false;
        while (!closed && parser.parseNext()) {
            const char* element = parser.getTagName();
            if (named(element, "SmartStats")) {
                if (parser.isTagEnd())
                    break;
                continue;
            }
            if (named(element, "PhysicalDriveSmartStats")) {
                if (parser.isTagEnd()) {
                    if (currentChannel == channel && currentId == device)
                        break;
                } else if (parser.isAttribute() && named(parser.getAttrName(), "channel")) {
                    currentChannel = parser.getLONG();
                } else if (parser.isAttribute() && named(parser.getAttrName(), "id")) {
                    currentId = parser.getLONG();
                }
                continue;
            }
            if (currentId != device || currentChannel != channel || !named(element, "Attribute") ||
                !parser.isAttribute())
                continue;
            const char* attribute = parser.getAttrName();
            const char* attributeValue = parser.getAttrValue() != nullptr ? parser.getAttrValue() : "";
            if (named(attribute, "id") && wanted == attributeValue) {
                const QorAdapter* controller = m_pQorAdapter;
                QorLogText::put(
                    stream,
                    "<SmartStats" +
                        QorLogText::attribute("controllerID", controller != nullptr ? controller->getAddr().getAdapterID() : 0) +
                        QorLogText::attribute("time", static_cast<uint64_t>(Platform::current().wallClock())) +
                        QorLogText::attribute("deviceVendor",
                                              QorLogText::escaped(controller != nullptr ? controller->getDeviceVendor() : "")) +
                        QorLogText::attribute("deviceName",
                                              QorLogText::escaped(controller != nullptr ? controller->getDeviceName() : "")) +
                        QorLogText::attribute("serialNumber",
                                              QorLogText::escaped(controller != nullptr ? controller->getSerialNumber() : "")) +
                        ">\n");
                writer.writeRawString("<PhysicalDriveSmartStats");
                writer.writeInt("channel", static_cast<int>(channel));
                writer.writeInt("id", static_cast<int>(device));
                writer.writeBool("nonSpinning", nonSpinning);
                writer.writeRawString(" >\n<Attribute");
                writer.writeString("id", attributeValue);
                found = true;
            } else if (found && named(attribute, "name")) {
                writer.writeString("name", attributeValue);
            } else if (found && (named(attribute, "normalizedCurrent") || named(attribute, "normalizedWorst") ||
                                 named(attribute, "threshold"))) {
                writer.writeInt(attribute, static_cast<int>(parser.getLONG()));
            } else if (found && named(attribute, "rawValue")) {
                writer.writeDouble("rawValue", parser.getDOUBLE());
                writer.writeRawString(" />\n</PhysicalDriveSmartStats>\n");
                QorLogText::put(stream, text != nullptr ? text : "");
                QorLogText::put(stream, "</SmartStats>\n");
                closed = true;
            }
        }
        if (!closed)
            ret.ReturnCode = -12;
    } catch (...) {
        ret.ReturnCode = -13;
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
    if (stream.isOverflowed()) {
        stream.Discard();
        ret.ReturnCode = -14;
        QorErrorPrintf(SourceFile, __LINE__, "*** Output Overflow: %s ***", "getSmartInfoById(): vs");
    }
    QorLogText::terminate(stream);
    length = static_cast<unsigned long>(stream.length);
    return ret;
}
