// The answer of an availability filter: available or not, and why not, as
// attributes ("ATTR_NAME_UNAVAILABLE_REASON", its comment and a fix advice).
// Copying or assigning a result copies the flag and every attribute, which
// is how a filter that chains another takes over that filter's answer.
#pragma once

#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeSource.h"

namespace Core {

class FilterReturn : public AttributePublisher, public AttributeSource {
public:
    // Available, no attributes.
    FilterReturn() = default;
    FilterReturn(const FilterReturn& other) = default;
    FilterReturn& operator=(const FilterReturn& other) = default;
    // The moved-from answer keeps its flag and is left without attributes.
    FilterReturn(FilterReturn&& other) = default;
    FilterReturn& operator=(FilterReturn&& other) = default;
    ~FilterReturn() override = default;

    // Unavailable for the given reason, replacing an earlier reason.
    FilterReturn& operator=(const char* reason);
    // true: available again, without a reason; false: unavailable for the
    // reason "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN".
    FilterReturn& operator=(bool available);
    // Sets "ATTR_NAME_UNAVAILABLE_REASON_COMMENT"; the flag is unchanged.
    void Comment(const char* text);
    // Sets "ATTR_NAME_FIX_ADVICE"; the flag is unchanged.
    void Advice(const char* text);

    bool isAvailable() const { return m_available; }
    operator bool() const { return m_available; }

    // The flag alone; attributes stay as they are.
    bool m_available = true;
};

} // namespace Core
