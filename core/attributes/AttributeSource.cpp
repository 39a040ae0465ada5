#include "core/attributes/AttributeSource.h"

#include <utility>

namespace Core {

bool AttributeSource::isDeviceBag() const
{
    return false;
}

void AttributeSource::attributeChanging(std::string_view, const AttributeValue*) {}

AttributeSource::AttributeSource(const AttributeSource& other)
    : AttributeSubscriber(other), m_attributes(other.m_attributes)
{
}

AttributeSource& AttributeSource::operator=(const AttributeSource& other)
{
    if (this != &other) {
        attributeChanging(std::string_view(), nullptr);
        m_attributes = other.m_attributes;
    }
    return *this;
}

AttributeSource::AttributeSource(AttributeSource&& other) noexcept
{
    if (other.isDeviceBag())
        m_attributes = other.m_attributes;
    else
        m_attributes = std::move(other.m_attributes);
}

AttributeSource& AttributeSource::operator=(AttributeSource&& other)
{
    if (this == &other)
        return *this;
    if (other.isDeviceBag())
        return *this = static_cast<const AttributeSource&>(other);
    attributeChanging(std::string_view(), nullptr);
    m_attributes = std::move(other.m_attributes);
    return *this;
}

void AttributeSource::Receive(const Attribute& attribute)
{
    attributeChanging(attribute.first, &attribute.second);
    if (&attribute == m_handedOver) {
        // The caller's own temporary, reached through the virtual Receive.
        m_handedOver = nullptr;
        m_attributes.set(std::move(const_cast<Attribute&>(attribute)));
    } else {
        m_attributes.set(attribute);
    }
}

void AttributeSource::Receive(Attribute&& attribute)
{
    struct HandOver {
        const Attribute*& slot;
        const Attribute* outer;
        ~HandOver() { slot = outer; }
    } handOver{m_handedOver, m_handedOver};
    m_handedOver = &attribute;
    Receive(static_cast<const Attribute&>(attribute));
}

void AttributeSource::Receive(const AttributeSource& other)
{
    if (&other == this)
        return;
    for (const_iterator it = other.beginAttribute(); it != other.endAttribute(); ++it)
        Receive(*it);
}

void AttributeSource::Clear(const std::string& name)
{
    if (m_attributes.find(name) != nullptr) {
        attributeChanging(name, nullptr);
        m_attributes.erase(name);
    }
}

void AttributeSource::Clear()
{
    attributeChanging(std::string_view(), nullptr);
    m_attributes.clear();
}

const Attribute* AttributeSource::lookUp(std::string_view name) const
{
    return m_attributes.find(name);
}

// A held text is compared where it lies; any other value by its text form.
bool AttributeSource::isText(std::string_view name, std::string_view text) const
{
    const Attribute* it = lookUp(name);
    if (it == nullptr)
        return false;
    if (const std::string* held = it->second.any().ptr<std::string>())
        return *held == text;
    return it->second.text() == text;
}

bool AttributeSource::hasAttribute(const std::string& name) const
{
    return lookUp(name) != nullptr;
}

bool AttributeSource::hasAttribute(const char* name) const
{
    return lookUp(name != nullptr ? name : "") != nullptr;
}

std::string AttributeSource::getValueFor(const std::string& name) const
{
    const Attribute* it = lookUp(name);
    return it == nullptr ? std::string() : it->second.text();
}

std::string AttributeSource::getValueFor(const char* name) const
{
    const Attribute* it = lookUp(name != nullptr ? name : "");
    return it == nullptr ? std::string() : it->second.text();
}

const AttributeValue* AttributeSource::heldValue(std::string_view name) const
{
    const Attribute* it = lookUp(name);
    return it == nullptr ? nullptr : &it->second;
}

AttributeValue AttributeSource::getPublicValueFor(const std::string& name) const
{
    const Attribute* it = lookUp(name);
    return it == nullptr ? AttributeValue() : it->second;
}

AttributeValue AttributeSource::getPublicValueFor(const char* name) const
{
    const Attribute* it = lookUp(name != nullptr ? name : "");
    return it == nullptr ? AttributeValue() : it->second;
}

bool AttributeSource::hasAttributeAndIs(const std::string& name, const std::string& text) const
{
    return isText(name, text);
}

bool AttributeSource::hasAttributeAndIs(const std::string& name, const char* text) const
{
    return isText(name, text != nullptr ? text : "");
}

bool AttributeSource::hasAttributeAndIs(const char* name, const std::string& text) const
{
    return isText(name != nullptr ? name : "", text);
}

bool AttributeSource::hasAttributeAndIs(const char* name, const char* text) const
{
    return isText(name != nullptr ? name : "", text != nullptr ? text : "");
}

bool AttributeSource::hasAttributeAndEndsWith(const std::string& name, const char* tail) const
{
    const Attribute* it = lookUp(name);
    if (it == nullptr)
        return false;
    // "ATTR_VALUE_" is one character longer than "ATTR_NAME_". A held text
    // is looked at where it lies.
    const std::string::size_type stemEnd = name.size() + 1;
    const auto endsWith = [stemEnd, tail](std::string_view value) {
        return value.size() >= stemEnd && value.substr(stemEnd) == tail;
    };
    if (const std::string* held = it->second.any().ptr<std::string>())
        return endsWith(*held);
    return endsWith(it->second.text());
}

bool AttributeSource::hasAttributeAndIsTrue(const std::string& name) const
{
    return hasAttributeAndEndsWith(name, "_TRUE");
}

bool AttributeSource::hasAttributeAndIsFalse(const std::string& name) const
{
    return hasAttributeAndEndsWith(name, "_FALSE");
}

AttributeSource::const_iterator AttributeSource::beginAttribute() const
{
    return m_attributes.begin();
}

AttributeSource::const_iterator AttributeSource::endAttribute() const
{
    return m_attributes.end();
}

} // namespace Core
