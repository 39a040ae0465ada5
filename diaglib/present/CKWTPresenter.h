// How the report shows the framework's vocabulary: display names of
// attributes and nodes, display texts of values, the formatting of numbers,
// sizes, meta values and times, and the names of devices. Static members
// only; the two maps are filled on the first lookup and only read after.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/Device.h"

#include <ctime>
#include <string>

namespace KVXSDL_PRIVATE {

using MetaAttributeMap = Common::map<std::string, Core::AttributeValue>;

class CKWTPresenter {
public:
    CKWTPresenter() = delete;

    // Stores every display name and display value row; a second call
    // leaves both maps as they were.
    static void InitializeStringMaps();
    // The name under which the report shows the attribute; a name that
    // has none comes back unchanged.
    static std::string displayName(const std::string& name);
    // The display text of a value of the named attribute; `context` is
    // the name of the attribute set that holds it ("ATTR_NAME_STRUCTURE"
    // for a structure's own description) or empty.
    static std::string displayValue(const std::string& name, const std::string& value, const std::string& context);
    // Split at underscores into capitalised words joined by `separator`.
    static std::string sentCase(const std::string& text, const std::string& separator);
    // Spaces between the words of a mixed-case identifier.
    static std::string wordBreaker(const std::string& text);

    // The display text of a decoded structure member, by its name and
    // (for two members) its byte offset; empty for a member not named.
    static std::string guiMetaValue(const std::string& name, const std::string& value, const std::string& offset);
    static std::string kavuMetaName(MetaAttributeMap::const_iterator meta);
    static std::string kavuMetaValue(MetaAttributeMap::const_iterator meta, Common::shared_ptr<Core::Device> device);
    static std::string stripKavuNamePrefix(const std::string& name);
    static std::string stripKavuValuePrefix(const std::string& name, const std::string& value);
    // The local time now, or of `when`, as "Wednesday March 07, 2018
    // 3:04:05PM".
    static std::string timeStamp();
    static std::string timeStamp(std::time_t when);

    // The name a person recognises the device by; empty for a type that
    // gets none.
    static std::string marketingName(Common::shared_ptr<Core::Device> device);
    // The name of the first device at or below the holder's controller
    // that meets every criterion; empty when none does or it is the root.
    static std::string findAssociatedDevice(MetaAttributeMap criteria, Common::shared_ptr<Core::Device> device);

    // Adds the device's status messages to `status`, keyed by text with the
    // severity "Critical", "Warning" or "Info"; a type without messages, or
    // an empty pointer, adds none. Other entries keep their values.
    static void displayStatus(Common::shared_ptr<Core::Device> device, Common::map<std::string, std::string>& status);

private:
    static Common::map<std::string, std::string> sm_displayNames;
    static Common::map<std::string, std::string> sm_displayValues;
};

// True for a byte below 32 or above 126.
bool isNonASCIIChar(char c);

// The display text of a device attribute by its name and the device type.
std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType);

std::string __toPercent(const std::string& text, int decimals);
// The next number, modulo 2^32.
std::string __increment(const std::string& text);
// A hexadecimal text ("0x1e") in decimal; 0 for a text without digits.
std::string __toDecimal(const std::string& text);
unsigned long long __toDecimalVal(const std::string& text);

// The owning controller (array controller or host bus adapter) above the
// device, or the device itself when none is.
Common::shared_ptr<Core::Device> __getController(Common::shared_ptr<Core::Device> device);
bool __isControllerType(Common::shared_ptr<Core::Device> device);

} // namespace KVXSDL_PRIVATE

namespace KVXCOMMON {

void toNumber(unsigned int& out, const std::string& text);
// The byte count in units of the exponent given (0: the largest that the
// count reaches), with one cut decimal as the flags ask; stores the
// exponent used. A negative count reads as 0.
std::string ByteToString(long long bytes, bool base1024, unsigned int& exponent, bool alwaysOneDecimal,
                         bool neverDecimal);
std::string ByteToStringWithUnit(long long bytes, bool base1024, bool oneDecimal, bool plainUnitNames);

} // namespace KVXCOMMON
