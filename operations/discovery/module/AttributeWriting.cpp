#include "operations/discovery/module/AttributeWriting.h"

#include "core/attributes/AttributePublisher.h"
#include "core/memo/DeviceSearchMemo.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Operations {
namespace AttributeWriting {

namespace {

// A thread keeps at most this many shared texts; beyond that it starts
// again from none (a value handed out stays valid: it holds its text).
constexpr std::size_t MaximumSharedTexts = 4096;

constexpr std::string_view NamePrefix = "ATTR_NAME_";
constexpr std::string_view ValuePrefix = "ATTR_VALUE_";

// The attribute a write hands to the bag. The bag copies what it keeps, so
// the slot is free again when the write returns; its value is let go at
// once, so that it holds no other value's text longer than the write. A
// write made while the slot is in use on the same thread gets its own.
struct Slot {
    Core::Attribute attribute;
    bool busy = false;
};

struct SharedText {
    std::string text;
    Core::AttributeValue value;
};

// A value formed from a name and a word, with both texts: the same few
// names are formed with the same words for every drive of a pass.
struct FormedValue {
    std::string name;
    std::string word;
    Core::AttributeValue value;
};

// The formed values are kept by the address of the name: a name of another
// text at a known address is told by its text and formed anew.
constexpr std::size_t FormedSlots = 64;

// What a thread keeps for its writes: the slot, the name a removal hands to
// the bag, the text of a value formed from a name, the shared texts (keyed
// by views of the entries' own texts) and the values formed lately, each
// the shared value of its text.
struct Kept {
    Slot slot;
    std::string removedName;
    std::string formedText;
    std::unordered_map<std::string_view, std::unique_ptr<SharedText>> texts;
    std::unique_ptr<FormedValue> formed[FormedSlots];
};

// The formed values go with the shared texts they are.
void forgetFormed(Kept& kept)
{
    for (std::unique_ptr<FormedValue>& entry : kept.formed)
        entry.reset();
}

thread_local Kept t_kept;

// All of it goes as a re-enumeration ends: the texts a pass shared are
// formed again by the next, and a thread between passes holds nothing of
// them (a value handed out stays valid: it holds its text).
[[maybe_unused]] const bool keptDropHandedIn = Core::dropAtPassEnd([] {
    std::string().swap(t_kept.removedName);
    std::string().swap(t_kept.formedText);
    decltype(t_kept.texts)().swap(t_kept.texts);
    forgetFormed(t_kept);
    if (!t_kept.slot.busy)
        std::string().swap(t_kept.slot.attribute.first);
});

// Every one-byte number's value, made as the process starts and shared by
// every thread (a copy of a held number shares it, and none changes it).
struct ByteValues {
    ByteValues()
    {
        for (unsigned number = 0; number < 256; ++number)
            held[number] = Core::AttributeValue(static_cast<unsigned char>(number));
    }
    Core::AttributeValue held[256];
};

const ByteValues g_byteValues;

template <class Write>
void write(const char* name, std::size_t length, const Core::AttributeValue& value, Write send)
{
    Slot& slot = t_kept.slot;
    if (slot.busy) {
        send(Core::Attribute(std::string(name, length), value));
        return;
    }
    slot.busy = true;
    struct Release {
        Slot& slot;
        ~Release()
        {
            slot.attribute.second = Core::AttributeValue();
            slot.busy = false;
        }
    } release{slot};
    slot.attribute.first.assign(name, length);
    slot.attribute.second = value;
    send(slot.attribute);
}

void publishAttribute(Core::Device& device, const char* name, std::size_t length, const Core::AttributeValue& value)
{
    // An empty text leaves the attribute as it was: nothing to assemble.
    if (value.isEmptyText())
        return;
    write(name, length, value,
          [&device](const Core::Attribute& attribute) { Core::AttributePublisher::Publish(device, attribute, false); });
}

void setAttribute(Core::Device& device, const char* name, std::size_t length, const Core::AttributeValue& value)
{
    write(name, length, value, [&device](const Core::Attribute& attribute) { device.Receive(attribute); });
}

} // namespace

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    const std::string_view text(name != nullptr ? name : "");
    publishAttribute(device, text.data(), text.size(), value);
}

void publish(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    publishAttribute(device, name.data(), name.size(), value);
}

bool holdsText(const Core::Device& device, const char* name, std::string_view text)
{
    if (const Core::AttributeValue* held = device.heldValue(name != nullptr ? name : ""))
        if (const std::string* present = held->any().ptr<std::string>())
            return *present == text;
    return false;
}

void republish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    const std::string_view text(name != nullptr ? name : "");
    if (const std::string* wanted = value.any().ptr<std::string>())
        if (holdsText(device, name, *wanted))
            return;
    publishAttribute(device, text.data(), text.size(), value);
}

void set(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    const std::string_view text(name != nullptr ? name : "");
    setAttribute(device, text.data(), text.size(), value);
}

void set(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    setAttribute(device, name.data(), name.size(), value);
}

void publish(Core::Device& device, const char* name, const char* value)
{
    publish(device, name, sharedText(value != nullptr ? value : ""));
}

void publish(Core::Device& device, const std::string& name, const char* value)
{
    publish(device, name, sharedText(value != nullptr ? value : ""));
}

void set(Core::Device& device, const char* name, const char* value)
{
    set(device, name, sharedText(value != nullptr ? value : ""));
}

void set(Core::Device& device, const std::string& name, const char* value)
{
    set(device, name, sharedText(value != nullptr ? value : ""));
}

void remove(Core::Device& device, const char* name)
{
    // Most removals find nothing to remove: the name is looked up where it
    // stands first. The bag takes the name of one it holds as a string:
    // one kept by the thread serves.
    const std::string_view text(name != nullptr ? name : "");
    if (device.heldValue(text) == nullptr)
        return;
    std::string& held = t_kept.removedName;
    held.assign(text.data(), text.size());
    device.Clear(held);
}

Core::AttributeValue sharedText(std::string_view text)
{
    auto& texts = t_kept.texts;
    const auto found = texts.find(text);
    if (found != texts.end())
        return found->second->value;
    if (texts.size() >= MaximumSharedTexts) {
        texts.clear();
        forgetFormed(t_kept);
    }
    std::unique_ptr<SharedText> entry(new SharedText{std::string(text), Core::AttributeValue(std::string(text))});
    const std::string_view key(entry->text);
    return texts.emplace(key, std::move(entry)).first->second->value;
}

Core::AttributeValue sharedDecimal(unsigned long long number)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
    return sharedText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

bool holdsTrue(const Core::Device& device, std::string_view name)
{
    const Core::AttributeValue* held = device.heldValue(name);
    if (held == nullptr)
        return false;
    std::string made;
    const std::string* text = held->any().ptr<std::string>();
    if (text == nullptr) {
        made = held->text();
        text = &made;
    }
    // "ATTR_VALUE_" is one character longer than "ATTR_NAME_".
    const std::size_t stemEnd = name.size() + 1;
    return text->size() >= stemEnd && text->compare(stemEnd, std::string::npos, "_TRUE") == 0;
}

const Core::AttributeValue& byteValue(unsigned char number)
{
    return g_byteValues.held[number];
}

Core::AttributeValue valueOf(std::string_view name, std::string_view word)
{
    std::unique_ptr<FormedValue>& slot =
        t_kept.formed[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3 ^ word.size()) % FormedSlots];
    if (slot && slot->name == name && slot->word == word)
        return slot->value;
    const std::string_view stem = name.substr(0, NamePrefix.size()) == NamePrefix ? name.substr(NamePrefix.size()) : name;
    std::string& text = t_kept.formedText;
    text.assign(ValuePrefix.data(), ValuePrefix.size());
    text.append(stem.data(), stem.size());
    text.push_back('_');
    text.append(word.data(), word.size());
    Core::AttributeValue value = sharedText(text);
    if (!slot)
        slot.reset(new FormedValue());
    slot->name.assign(name.data(), name.size());
    slot->word.assign(word.data(), word.size());
    slot->value = value;
    return value;
}

} // namespace AttributeWriting
} // namespace Operations
