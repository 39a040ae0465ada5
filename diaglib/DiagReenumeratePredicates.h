// The library's re-enumeration policies: the top-level pass (the devices
// directly below the root rediscovered, no associations, no write
// operations registered), and two that hand every device whose children a
// walking pass visits to a callback, which records it.
#pragma once

#include "operations/discovery/rediscovery/DefaultReenumeratePredicate.h"

namespace KVXCOMMON {

// Called for a device met by a recording pass.
using DeviceCallback = void (*)(Common::shared_ptr<Core::Device> device);

class TopLevelReenumeratePredicate : public Interface::StorageMod::DefaultReenumeratePredicate {
public:
    explicit TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start);
    bool canPerformAssociateFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override;
    bool deferWriteOperationRegistration() const override;
};

class TopLevelReenumeratePredicateWithCallback : public TopLevelReenumeratePredicate {
public:
    TopLevelReenumeratePredicateWithCallback(Common::shared_ptr<Core::Device> start, DeviceCallback callback);
    // Hands the device to the callback in every walking pass; children are
    // always walked.
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool allPasses) const override;

private:
    DeviceCallback m_callback;
};

class ReenumeratePredicateWithCallback : public Core::Device::ReenumeratePredicate {
public:
    explicit ReenumeratePredicateWithCallback(DeviceCallback callback);
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool allPasses) const override;
    bool deferWriteOperationRegistration() const override;

private:
    DeviceCallback m_callback;
};

} // namespace KVXCOMMON
