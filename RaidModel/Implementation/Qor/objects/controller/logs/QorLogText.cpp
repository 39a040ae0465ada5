#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"

#include "RaidLib/debug/StorDebug.h"
#include "common/text/XmlEscape.h"

#include <cstring>

namespace QorLogText {

std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string attribute(const char* name, uint64_t value) { return attribute(name, std::to_string(value)); }

std::string controllerLogOpening(uint64_t controllerID, uint64_t type, uint64_t time)
{
    return "<ControllerLog" + attribute("controllerID", controllerID) + attribute("type", type) +
           attribute("time", time);
}

std::string escaped(const std::string& text) { return XmlEscape::escaped(text); }

void put(VStream& stream, const std::string& text)
{
    try {
        stream.PutBytes(text.data(), static_cast<unsigned long>(text.size()));
    } catch (const VStreamException&) {
        stream.state |= VStream_NS::stateOverflow;
        stream.length = 0;
    }
}

void terminate(VStream& stream)
{
    if (stream.getData() != nullptr && stream.length < stream.getCapacity())
        stream.getData()[stream.length] = '\0';
}

void finish(VStream& stream, unsigned long* size, Ret& ret, const char* source, int line, const char* what)
{
    if (stream.isOverflowed()) {
        stream.Discard();
        ret.ReturnCode = -14;
        QorErrorPrintf(source, line, "*** Output Overflow: %s ***", what);
    }
    terminate(stream);
    if (size != nullptr)
        *size = static_cast<unsigned long>(stream.length);
}

} // namespace QorLogText
