// The switches of the command cache. On the root: the global switch and the
// state new device entries get. On a controller: the state of its own
// entry, and emptying its cached results.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// The root always; a controller while the cache is on and its handle has
// an entry; nothing else.
class WriteCacheSettingsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteCacheSettings : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_WRITE_CACHE_SETTINGS;

    WriteCacheSettings() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteCacheSettings() override = default;

    // Missing required arguments are reported and change nothing.
    Core::OperationReturn visit(Core::Device& device) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Applies the controller arguments to the entry of `handle`.
    Core::OperationReturn updateCacheState(const std::string& handle);
};

} // namespace Operations
