/*
 * Sets the flag and the reason, comment and advice attributes of a filter's answer. Each text goes
 * through a store of kept attributes, one per attribute name and thread, so a repeated constant
 * need not be built anew for every device.
 */
#include "core/filters/FilterReturn.h"

#include <string_view>

#include "core/module/KAVUModVocabulary.h"
#include "core/attributes/KeptTextAttributes.h"

namespace Names = Interface::KAVUMod::UnavailableOperationReason;

namespace Core {

namespace {

// The reasons, comments and advices of filters are mostly the same few
// hundred constants, met again on every device.
const Attribute& keptText(KeptTextAttributes& kept, const char* text)
{
    // Null text becomes an empty view, because building a string_view from a null pointer is
    // undefined.
    return kept.of(text == nullptr ? std::string_view() : std::string_view(text));
}

KeptTextAttributes& reasons()
{
    thread_local KeptTextAttributes kept(Names::ATTR_NAME_UNAVAILABLE_REASON);
    return kept;
}

KeptTextAttributes& comments()
{
    thread_local KeptTextAttributes kept(Names::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
    return kept;
}

KeptTextAttributes& advices()
{
    thread_local KeptTextAttributes kept(Names::ATTR_NAME_FIX_ADVICE);
    return kept;
}

} // namespace

FilterReturn& FilterReturn::operator=(const char* reason)
{
    m_available = false;
    Receive(keptText(reasons(), reason));
    return *this;
}

FilterReturn& FilterReturn::operator=(bool available)
{
    // Only the reason is cleared on true; false goes through the text assignment above, which
    // lowers the flag.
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
    Receive(keptText(comments(), text));
}

void FilterReturn::Advice(const char* text)
{
    Receive(keptText(advices(), text));
}

} // namespace Core
