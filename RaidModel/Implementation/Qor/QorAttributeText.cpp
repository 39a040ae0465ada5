#include "RaidModel/Implementation/Qor/QorAttributeText.h"

#include "RaidModel/Implementation/Qor/QorTextCopies.h"
#include "core/Device.h"

#include <cctype>

namespace {

bool printable(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

namespace {

template <class Name>
bool valueForAttribute(const Common::shared_ptr<Core::Device>& device, const Name& name, std::string& value)
{
    if (!device)
        return false;
    if (!device->hasAttribute(name)) {
        value.clear();
        return false;
    }
    value = device->getValueFor(name);
    return true;
}

} // namespace

bool GetValueForAttribute(const Common::shared_ptr<Core::Device>& device, const std::string& name,
                          std::string& value)
{
    return valueForAttribute(device, name, value);
}

bool GetValueForAttribute(const Common::shared_ptr<Core::Device>& device, const char* name, std::string& value)
{
    return name != nullptr && valueForAttribute(device, name, value);
}

std::string readableText1(const std::string& text)
{
    std::string spaced = text;
    Replace(spaced, "_", " ");
    std::string result;
    if (spaced.empty())
        return result;
    result.push_back(spaced[0]);
    for (std::string::size_type i = 1; i < spaced.size(); ++i) {
        char c = spaced[i];
        if (!printable(c))
            break;
        if (i >= 2 && spaced[i - 1] == ' ')
            result.push_back(c);
        else
            result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

std::string TranslateAttributeValue(const std::string& name, const std::string& value)
{
    std::string prefix = name + "_";
    Replace(prefix, "ATTR_NAME_", "ATTR_VALUE_");
    if (value.find(prefix) == std::string::npos)
        return value;
    std::string shownValue = value;
    Replace(shownValue, prefix, "");
    return readableText1(shownValue);
}

void TranslateAttributesPair(const std::string& name, const std::string& value, std::string& nameOut,
                             std::string& valueOut)
{
    std::string shownName = name;
    Replace(shownName, "ATTR_NAME_", "");
    shownName = readableText1(shownName);
    std::string shownValue = TranslateAttributeValue(name, value);
    // The outputs may be the inputs themselves.
    nameOut = shownName;
    valueOut = shownValue;
}
