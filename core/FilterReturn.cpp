#include "core/FilterReturn.h"

#include <string>

#include "core/KAVUModVocabulary.h"

namespace Names = Interface::KAVUMod::UnavailableOperationReason;

namespace Core {

namespace {

Attribute textAttribute(const char* name, const char* text)
{
    return Attribute(name, AttributeValue(text == nullptr ? "" : text));
}

} // namespace

FilterReturn& FilterReturn::operator=(const char* reason)
{
    m_available = false;
    Receive(textAttribute(Names::ATTR_NAME_UNAVAILABLE_REASON, reason));
    return *this;
}

FilterReturn& FilterReturn::operator=(bool available)
{
    if (available) {
        m_available = true;
        Clear(Names::ATTR_NAME_UNAVAILABLE_REASON);
    } else {
        *this = Names::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
    }
    return *this;
}

void FilterReturn::Comment(const char* text)
{
    Receive(textAttribute(Names::ATTR_NAME_UNAVAILABLE_REASON_COMMENT, text));
}

void FilterReturn::Advice(const char* text)
{
    Receive(textAttribute(Names::ATTR_NAME_FIX_ADVICE, text));
}

} // namespace Core
