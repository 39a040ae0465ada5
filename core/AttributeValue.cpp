#include "core/AttributeValue.h"

#include "common/SecretWipe.h"

namespace Core {

AttributeValue::AttributeValue() : m_value(std::string()) {}

AttributeValue::AttributeValue(const char* text) : m_value(std::string(text == nullptr ? "" : text)) {}

AttributeValue::AttributeValue(char* text) : AttributeValue(static_cast<const char*>(text)) {}

AttributeValue::AttributeValue(const std::string& text) : m_value(text) {}

void AttributeValue::wipe()
{
    if (std::string* held = m_value.ptr<std::string>())
        Common::wipeText(*held);
    m_value = Common::Any(std::string());
}

std::string AttributeValue::text() const
{
    return m_value.toString();
}

bool AttributeValue::isEmptyText() const
{
    if (const std::string* held = m_value.ptr<std::string>())
        return held->empty();
    return text().empty();
}

std::string AttributeValue::toString() const
{
    return text();
}

// A held text is compared where it lies; any other value by its text form.
bool AttributeValue::operator==(const char* other) const
{
    const char* wanted = other == nullptr ? "" : other;
    if (const std::string* held = m_value.ptr<std::string>())
        return *held == wanted;
    return text() == wanted;
}

bool AttributeValue::operator==(const std::string& other) const
{
    if (const std::string* held = m_value.ptr<std::string>())
        return *held == other;
    return text() == other;
}

bool AttributeValue::operator==(const AttributeValue& other) const
{
    return m_value == other.m_value;
}

} // namespace Core
