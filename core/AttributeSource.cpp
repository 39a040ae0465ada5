#include "core/AttributeSource.h"

#include "core/Device.h"
#include "core/DeviceTreeRevision.h"

namespace Core {

namespace {

// A change of a device's own bag is a change of the tree its searches see.
void noteChangeOf(const AttributeSource& bag)
{
    if (deviceTreeWatched() && dynamic_cast<const Device*>(&bag) != nullptr)
        noteDeviceTreeChange();
}

} // namespace

AttributeSource& AttributeSource::operator=(const AttributeSource& other)
{
    if (this != &other) {
        m_attributes = other.m_attributes;
        noteChangeOf(*this);
    }
    return *this;
}

void AttributeSource::Receive(const Attribute& attribute)
{
    m_attributes.insert(attribute);
    noteChangeOf(*this);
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
    AttributeMap::iterator it = m_attributes.find(name);
    if (it != m_attributes.end()) {
        m_attributes.erase(it);
        noteChangeOf(*this);
    }
}

void AttributeSource::Clear()
{
    m_attributes.clear();
    noteChangeOf(*this);
}

bool AttributeSource::hasAttribute(const std::string& name) const
{
    return m_attributes.find(name) != m_attributes.end();
}

std::string AttributeSource::getValueFor(const std::string& name) const
{
    const_iterator it = m_attributes.find(name);
    return it == m_attributes.end() ? std::string() : it->second.text();
}

AttributeValue AttributeSource::getPublicValueFor(const std::string& name) const
{
    const_iterator it = m_attributes.find(name);
    return it == m_attributes.end() ? AttributeValue() : it->second;
}

bool AttributeSource::hasAttributeAndIs(const std::string& name, const std::string& text) const
{
    const_iterator it = m_attributes.find(name);
    return it != m_attributes.end() && it->second == text;
}

bool AttributeSource::hasAttributeAndEndsWith(const std::string& name, const char* tail) const
{
    const_iterator it = m_attributes.find(name);
    if (it == m_attributes.end())
        return false;
    // "ATTR_VALUE_" is one character longer than "ATTR_NAME_".
    const std::string value = it->second.text();
    const std::string::size_type stemEnd = name.size() + 1;
    return value.size() >= stemEnd && value.compare(stemEnd, std::string::npos, tail) == 0;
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
