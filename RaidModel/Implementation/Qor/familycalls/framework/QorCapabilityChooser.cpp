#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilityChooser.h"

#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "common/text/Conversion.h"
#include "common/containers/Map.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"

#include <cstdint>

namespace {

constexpr const char* AttributeNameKey = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* InstanceRangeKey = "ATTR_NAME_INSTANCE_RANGE";
constexpr const char* ClosedRange = "ATTR_VALUE_INSTANCE_RANGE_CLOSED";
constexpr const char* DefaultKey = "ATTR_NAME_DEFAULT_VALUE";
constexpr const char* DefaultTrue = "ATTR_VALUE_DEFAULT_VALUE_TRUE";

// Every piece goes through Accept with its exact byte count; an empty
// stream takes nothing.
void write(const Common::shared_ptr<Common::OutputStream>& stream, const std::string& text)
{
    if (!stream || text.empty())
        return;
    const unsigned long length = text.size();
    stream->Accept(text.data(), length);
}

// The node's value for `attributeName` when it is non-empty and the node is
// marked default.
bool defaultValue(const Core::Capability& node, const std::string& attributeName, std::string& value)
{
    if (!node.hasAttribute(attributeName))
        return false;
    const std::string text = node.getValueFor(attributeName);
    if (text.empty() || !node.hasAttributeAndIs(DefaultKey, DefaultTrue))
        return false;
    value = text;
    return true;
}

} // namespace

std::string SelectFromCapability(Common::shared_ptr<Common::OutputStream> stream, const std::string& prompt,
                                 Common::shared_ptr<Core::Capability> capability, const std::string& attributeName,
                                 const std::string& displayPrefix)
{
    if (!capability)
        return std::string();
    Core::CapabilityFinder finder(capability);
    finder.Add(Core::Attribute(AttributeNameKey, attributeName));
    Common::shared_ptr<Core::Capability> description = finder.find();
    if (!description)
        return std::string();
    if (description->hasAttributeAndIs(InstanceRangeKey, ClosedRange))
        return SelectFromClosedCapabilty(stream, prompt, description, attributeName, displayPrefix);
    return SelectFromOpenCapabilty(stream, prompt, description, attributeName);
}

std::string SelectFromOpenCapabilty(Common::shared_ptr<Common::OutputStream>, std::string,
                                    Common::shared_ptr<Core::Capability> description,
                                    const std::string& attributeName)
{
    std::string result;
    if (!description)
        return result;
    if (defaultValue(*description, attributeName, result))
        return result;
    // The last child marked default wins.
    for (auto child = description->beginChild(); child != description->endChild(); ++child) {
        if (*child)
            defaultValue(**child, attributeName, result);
    }
    return result;
}

std::string SelectFromClosedCapabilty(Common::shared_ptr<Common::OutputStream> stream, const std::string&,
                                      Common::shared_ptr<Core::Capability> description,
                                      const std::string& attributeName, const std::string& displayPrefix,
                                      const std::string& choice)
{
    if (!description)
        return std::string();
    Common::map<uint64_t, std::string> items;
    uint64_t number = 1;
    for (auto child = description->beginChild(); child != description->endChild(); ++child) {
        if (!*child || !(*child)->hasAttribute(attributeName))
            continue;
        const std::string value = (*child)->getValueFor(attributeName);
        items[number] = value;
        std::string shown = value;
        if (value.empty()) {
            write(stream, "WARNING: Empty attribute value for ");
            write(stream, attributeName);
            write(stream, "\n");
        } else if (!displayPrefix.empty())
            Replace(shown, displayPrefix, "");
        write(stream, "\n");
        write(stream, std::to_string(number));
        write(stream, ") ");
        write(stream, shown);
        if ((*child)->hasAttribute(DefaultKey))
            write(stream, " (default)");
        ++number;
    }
    write(stream, "\n\n");
    if (choice.empty())
        return std::string();
    const uint64_t chosen = Conversion::toNumber<uint64_t>(choice);
    if (chosen >= 1 && chosen < number)
        return items[chosen];
    write(stream, "\n");
    write(stream, "Invalid Input");
    write(stream, "\n\n");
    return std::string();
}

std::string SelectFromClosedCapabilty(Common::shared_ptr<Common::OutputStream> stream, const std::string& prompt,
                                      Common::shared_ptr<Core::Capability> description,
                                      const std::string& attributeName, const std::string& displayPrefix)
{
    return SelectFromClosedCapabilty(stream, prompt, description, attributeName, displayPrefix, std::string());
}
