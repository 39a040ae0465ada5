// The two narrowed re-enumerations of the device class.
#pragma once

#include "core/devicemodel/Device.h"

namespace Core {

// Reset: nothing is performed and no write operation registered, so no
// discovery confirms a child and every child goes.
class ResetPredicate : public Device::ReenumeratePredicate {
public:
    bool canPerformAssociateFor(Common::shared_ptr<Device> device, const std::string& operation) const override;
    bool canPerformDiscoverFor(Common::shared_ptr<Device> device, const std::string& operation) const override;
    bool canPerformReadFor(Common::shared_ptr<Device> device, const std::string& operation) const override;
    bool canRegisterWriteOperationsFor(Common::shared_ptr<Device> device,
                                       const std::string& operation) const override;
};

// Refresh: the device alone is re-read; nothing discovered, no child
// visited, no child removed.
class RefreshPredicate : public Device::ReenumeratePredicate {
public:
    bool canPerformDiscoverFor(Common::shared_ptr<Device> device, const std::string& operation) const override;
    bool canReenumerateChildrenFor(Common::shared_ptr<Device> device, bool allPasses) const override;
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Device> device) const override;
};

} // namespace Core
