#include "core/attributes/AttributeValue.h"

#include <string_view>
#include <utility>

namespace Core {

namespace {

// Every default-made value shares one held empty text.
const Common::Any& emptyText()
{
    static const Common::Any empty{std::string()};
    return empty;
}

} // namespace

AttributeValue::AttributeValue() : m_value(emptyText()) {}

AttributeValue::AttributeValue(const char* text)
    : m_value(text == nullptr || *text == '\0' ? emptyText() : Common::Any(std::string(text)))
{
}

AttributeValue::AttributeValue(char* text) : AttributeValue(static_cast<const char*>(text)) {}

AttributeValue::AttributeValue(const std::string& text) : m_value(text) {}

AttributeValue::AttributeValue(std::string&& text) : m_value(std::move(text)) {}

// A text shared with other values stays theirs to read; the last of them
// overwrites it as it lets it go.
void AttributeValue::wipe()
{
    if (m_value.content() != emptyText().content())
        m_value.wipe();
    m_value = emptyText();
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
    // Texts of other lengths differ without a byte compared.
    const std::string_view wanted = other == nullptr ? std::string_view() : std::string_view(other);
    if (const std::string* held = m_value.ptr<std::string>())
        return std::string_view(*held) == wanted;
    return std::string_view(text()) == wanted;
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
