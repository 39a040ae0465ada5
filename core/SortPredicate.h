// Orders devices by a numeric attribute: the attribute's text converted
// with Conversion::toNumber of the number type (an absent attribute reads
// as 0), ascending or descending.
#pragma once

#include "common/Conversion.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

namespace Core {

template <class Number>
class SortPredicate {
public:
    SortPredicate(const std::string& attributeName, bool descending)
        : m_attributeName(attributeName), m_descending(descending)
    {
    }
    // The first comes before the second: its number is smaller (ascending)
    // or the second's is (descending).
    bool operator()(const Common::shared_ptr<Device>& first, const Common::shared_ptr<Device>& second) const
    {
        const Number a = numberOf(first);
        const Number b = numberOf(second);
        return m_descending ? b < a : a < b;
    }

private:
    Number numberOf(const Common::shared_ptr<Device>& device) const
    {
        return device ? Conversion::toNumber<Number>(device->getValueFor(m_attributeName)) : Number();
    }

    std::string m_attributeName;
    bool m_descending;
};

} // namespace Core
