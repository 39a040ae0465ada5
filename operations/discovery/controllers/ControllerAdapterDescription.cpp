#include "operations/discovery/controllers/ControllerAdapterDescription.h"

#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <zlib.h>

#include <cstring>

namespace Operations {

using namespace Core::SysMod;

namespace {

constexpr std::size_t IdentifierBufferSize = 256;
constexpr std::size_t LockupCodeStart = 7;

// The next ':'-separated value; without a separator the whole rest, which
// then stays for the values after it.
std::string nextValue(std::string& rest)
{
    const std::size_t separator = rest.find(':');
    if (separator == std::string::npos)
        return rest;
    std::string value = rest.substr(0, separator);
    rest.erase(0, separator + 1);
    return value;
}

} // namespace

std::string controllerIdentifier(const std::string (&fields)[HandleFieldCount])
{
    // The base identifier is the controller's sysfs folder as the kernel
    // names it: under a root other than "/" (a simulated machine's) the
    // root is no part of it, so one machine keeps its identifier wherever
    // its tree is.
    const std::string key = Common::Trim(fields[HandleField::SerialNumber]) + ":" + fields[HandleField::Slot] + ":" +
                            fields[HandleField::PciLocation] + ":" +
                            Platform::unrooted(fields[HandleField::UniqueKey]);
    unsigned char buffer[IdentifierBufferSize] = {};
    std::memcpy(buffer, key.data(), std::min(key.size(), IdentifierBufferSize - 1));
    const unsigned long crc = crc32(0L, buffer, IdentifierBufferSize);
    return std::to_string(static_cast<unsigned int>(crc));
}

SlotDescriptor SlotDescriptor::parse(const std::string& descriptor)
{
    SlotDescriptor slot;
    if (descriptor == "UNKNOWN")
        return slot;
    std::string rest = descriptor;
    slot.kind = nextValue(rest);
    if (slot.kind == "S") {
        slot.slot = nextValue(rest);
    } else if (slot.kind == "T") {
        slot.bladeSlot = nextValue(rest);
        slot.slot = nextValue(rest);
    } else if (slot.kind == "M") {
        slot.rootPort = nextValue(rest);
        slot.slot = nextValue(rest);
        slot.cabinet = nextValue(rest);
        slot.blade = nextValue(rest);
        slot.mezzanine = nextValue(rest);
    } else if (slot.kind == "C") {
        slot.cabinet = nextValue(rest);
        slot.cell = nextValue(rest);
        slot.ioCabinet = nextValue(rest);
        slot.ioBay = nextValue(rest);
        slot.ioChassis = nextValue(rest);
        slot.cellSlot = nextValue(rest);
    }
    return slot;
}

std::string firmwareVersionText(const std::string& family, const unsigned char (&version)[4])
{
    const std::string raw(reinterpret_cast<const char*>(version), strnlen(reinterpret_cast<const char*>(version), 4));
    const std::string trimmed = Common::Trim(raw);
    if (family != Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX ||
        trimmed.size() != 4)
        return raw;
    std::string text;
    if (trimmed[0] != '0')
        text += trimmed[0];
    text += trimmed[1];
    text += '.';
    text += trimmed.substr(2);
    return text;
}

std::string lockupCodeText(const std::string& status)
{
    if (status.size() <= LockupCodeStart)
        return std::string();
    unsigned int code = 0;
    if (Conversion::xtoi(status.substr(LockupCodeStart), code) == 2)
        return std::string();
    return std::to_string(code);
}

} // namespace Operations
