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

bool GetValueForAttribute(Common::shared_ptr<Core::Device> device, std::string name, std::string& value)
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

void TranslateAttributesPair(const std::string& name, const std::string& value, std::string& nameOut,
                             std::string& valueOut)
{
    std::string shownName = name;
    Replace(shownName, "ATTR_NAME_", "");
    shownName = readableText1(shownName);

    std::string prefix = name + "_";
    Replace(prefix, "ATTR_NAME_", "ATTR_VALUE_");
    std::string shownValue = value;
    if (shownValue.find(prefix) != std::string::npos) {
        Replace(shownValue, prefix, "");
        shownValue = readableText1(shownValue);
    }
    // The outputs may be the inputs themselves.
    nameOut = shownName;
    valueOut = shownValue;
}
