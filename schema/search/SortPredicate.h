// The ordering of device lists by a numeric attribute, for the exchange
// sort of common/containers/Algorithms.h: each comparison reads the attribute afresh
// and converts its text to a number (empty text reads as 0).
#pragma once

#include "common/text/Conversion.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace Core {

template <class Number>
class SortPredicate {
public:
    SortPredicate(std::string attributeName, unsigned int descending)
        : m_attributeName(std::move(attributeName)), m_descending(descending)
    {
    }

    // True when the pair is already in order (the sort then leaves it);
    // equal values count as out of order.
    bool operator()(const Common::shared_ptr<Device>& current, const Common::shared_ptr<Device>& next) const
    {
        const Number a = valueOf(current);
        const Number b = valueOf(next);
        return m_descending == 0 ? a < b : b < a;
    }

private:
    Number valueOf(const Common::shared_ptr<Device>& device) const
    {
        return device ? Conversion::toNumber<Number>(device->getValueFor(m_attributeName)) : Number();
    }

    std::string m_attributeName;
    unsigned int m_descending;
};

} // namespace Core
