// An attribute's decimal text read as a number of type T, by
// Conversion::toNumber: 0 when the attribute is missing or its text starts
// with no digit.
#pragma once

#include "common/text/Conversion.h"
#include "core/attributes/AttributeSource.h"

namespace Core {

template <class T = unsigned long long>
T numberOf(const AttributeSource& source, const char* name)
{
    return Conversion::toNumber<T>(source.getValueFor(name));
}

} // namespace Core
