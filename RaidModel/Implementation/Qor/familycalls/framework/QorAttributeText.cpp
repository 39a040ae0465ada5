#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"

#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "core/devicemodel/Device.h"

#include <cctype>

namespace {

bool printable(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

namespace {

// The held text is copied into `value`, whose storage serves again; a
// value of another kind is made there as its text form.
bool valueForAttribute(const Common::shared_ptr<Core::Device>& device, std::string_view name, std::string& value)
{
    if (!device)
        return false;
    const std::string* text = AttributeText(*device, name, value);
    if (text == nullptr) {
        value.clear();
        return false;
    }
    if (text != &value)
        value.assign(*text);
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

const std::string* AttributeText(const Core::Device& device, std::string_view name, std::string& scratch)
{
    const Core::AttributeValue* value = device.heldValue(name);
    if (value == nullptr)
        return nullptr;
    if (const std::string* held = value->any().ptr<std::string>())
        return held;
    scratch = value->text();
    return &scratch;
}

std::string_view AttributeTextOrEmpty(const Core::Device& device, std::string_view name, std::string& scratch)
{
    const std::string* text = AttributeText(device, name, scratch);
    return text == nullptr ? std::string_view() : std::string_view(*text);
}

namespace {

// readableText1 in place: the text is only ever shortened, and each
// character is decided by the one before it as it was read.
void makeReadable(std::string& text)
{
    if (text.empty())
        return;
    auto spaced = [](char c) { return c == '_' ? ' ' : c; };
    char before = spaced(text[0]);
    text[0] = before;
    std::string::size_type kept = 1;
    for (; kept < text.size(); ++kept) {
        const char c = spaced(text[kept]);
        if (!printable(c))
            break;
        text[kept] = kept >= 2 && before == ' ' ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        before = c;
    }
    text.resize(kept);
}

} // namespace

std::string readableText1(const std::string& text)
{
    std::string result = text;
    makeReadable(result);
    return result;
}

std::string TranslateAttributeValue(std::string_view name, const std::string& value)
{
    static const std::string NamePrefix = "ATTR_NAME_";
    static const std::string ValuePrefix = "ATTR_VALUE_";
    // The value prefix the name gives, made in one buffer per thread. A
    // name that begins with the name prefix and holds it nowhere else (all
    // the framework's names) needs one replacement, at the start.
    thread_local std::string prefix;
    const std::string_view namePrefix(NamePrefix);
    const std::string_view nameStem("ATTR_NAME");
    // The name with its '_' holds the name prefix only at the start: the
    // name has it nowhere else and does not end in its stem.
    const bool once = name.substr(0, namePrefix.size()) == namePrefix &&
                      name.find(namePrefix, 1) == std::string_view::npos &&
                      name.substr(name.size() - nameStem.size()) != nameStem;
    if (once) {
        prefix.assign(ValuePrefix);
        prefix.append(name.data() + namePrefix.size(), name.size() - namePrefix.size());
        prefix += '_';
    } else {
        prefix.assign(name.data(), name.size());
        prefix += '_';
        Replace(prefix, NamePrefix, ValuePrefix);
    }
    if (value.find(prefix) == std::string::npos)
        return value;
    std::string shownValue = value;
    Replace(shownValue, prefix, std::string());
    makeReadable(shownValue);
    return shownValue;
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
