// Availability tests of operations. A filter is made on demand, applied to
// one device and released; its answer says whether the operation is
// available there and, if not, why.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/filters/FilterReturn.h"

namespace Core {

class Device;

class Filter {
public:
    using FilterList = Common::list<Common::shared_ptr<Filter>>;

    virtual ~Filter() = default;
    virtual FilterReturn applyImpl(Common::shared_ptr<Device> device) const = 0;

protected:
    // Chained filters, owned and released with this one. Filters that build
    // on others usually apply them directly instead.
    FilterList m_filters;
};

// The filter of an operation that is always available.
class NullFilter : public Filter {
public:
    // Available, without attributes.
    FilterReturn applyImpl(Common::shared_ptr<Device> device) const override;
};

} // namespace Core
