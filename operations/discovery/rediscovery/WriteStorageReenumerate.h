// Rediscovery of what lies behind one controller on request: the whole
// subtree, only its logical side (arrays, logical drives and their
// groups), or only its physical side (the controller re-read, then its
// storage enclosures rediscovered and each re-enumerated).
#pragma once

#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// Re-enumerates below controllers, arrays and logical drives only; on the
// controller only array discovery runs, on arrays and logical drives every
// discovery; vanished children go only below arrays and logical drives.
class LogicalReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override;
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool allPasses) const override;
    bool canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device> device,
                                       const std::string& operation) const override;
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const override;
};

// The controller status filter's verdict.
class WriteStorageReenumerateFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Every return of the list is a success (an empty list is).
bool isListOK(const Common::list<Core::OperationReturn>& results);

class WriteStorageReenumerate : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_WRITE_REENUMERATE;

    WriteStorageReenumerate() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteStorageReenumerate() override = default;

    // "ATTR_NAME_REENUMERATE_TYPE" chooses the variant; the default for a
    // missing or unknown value. Any failing step gives a failure.
    Core::OperationReturn visit(Core::Device& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Performs `operation` on the device when it offers it, then
    // re-enumerates every device of `type` below it; false when the
    // operation or any re-enumeration fails.
    bool rebuild(Common::shared_ptr<Core::Device> device, const std::string& type, const std::string& operation);
};

} // namespace Operations
