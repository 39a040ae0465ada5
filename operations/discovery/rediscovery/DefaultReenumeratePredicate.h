// The storage module's re-enumeration policy for passes over the top level:
// a pass that starts at the root discovers what lies directly below it (the
// controllers and host bus adapters) and runs no discovery inside those.
#pragma once

#include "core/devicemodel/Device.h"

#include <string>

namespace Interface {
namespace StorageMod {

class DefaultReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    // `start` is the device the re-enumeration starts at.
    explicit DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start);

    // False for no device; true everywhere when the pass does not start at
    // the root; otherwise false for controllers and host bus adapters.
    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override;

protected:
    bool m_startsAtRoot;
};

} // namespace StorageMod
} // namespace Interface
