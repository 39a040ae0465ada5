// Makes the array that holds a controller's SSD cache from unassigned SAS
// or SATA solid-state drives: the array creation in caching mode (SSDs
// only, never in I/O bypass, marked a cache array). Offered on a controller
// that supports SSD caching, has a battery and a working cache, holds no
// caching array yet, has a data logical drive large enough to cache and an
// unassigned solid-state drive. Nothing is sent: the controller learns of
// the array with its caching logical drive.
#pragma once

#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"

#include <string>

namespace Operations {

class WriteCreateCachingArrayFilter : public FilterCreateArray {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteCreateCachingArray : public WriteCreateArray {
public:
    WriteCreateCachingArray() { m_bCachingArray = true; }
    ~WriteCreateCachingArray() override = default;

    // The unassigned SAS, then SATA, solid-state drives by interface.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
