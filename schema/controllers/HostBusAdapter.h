// The framework node of a host bus adapter the operating system reaches
// directly. It sends SCSI and SMP commands through its own handle and is
// the storage system of the drives, enclosures and expanders behind it.
// Its identity lives in the attributes adapter discovery publishes on it.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class HostBusAdapter;

class VisitorHostBusAdapter {
public:
    virtual ~VisitorHostBusAdapter() = default;
    virtual Core::OperationReturn visit(HostBusAdapter& adapter) = 0;
};

class HostBusAdapter
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, HostBusAdapter>,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<HostBusAdapter> {
public:
    // Publishes only the type attribute.
    explicit HostBusAdapter(const std::string& handle);
    HostBusAdapter(const HostBusAdapter& other) = default;
    ~HostBusAdapter() override = default;

    // "HBA:" and the first identifying attribute present: the WWN port,
    // the first SAS address, the PCI location ("domain_bus_device_function"
    // of the parts present). Without any of them ":Fallthru:" and the
    // handle's adapter key (the adapter's sysfs folder); when the handle
    // has none, the device ID, the subsystem ID, the marketing name, else
    // ":Fallthru:" and the whole handle.
    std::string toStringImpl() const override;
    // Another host bus adapter with the same key text.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Takes the handle of the adapter found again (its node may have
    // changed); the attributes are left to the merge.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;
};

} // namespace Schema
