// The framework node of a SAS expander behind a controller. SCSI and SMP
// requests go through its own handle; BMIC requests go to the device
// above it. Its BMIC index, identity and key text all come from the handle.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class Expander;

class VisitorExpander {
public:
    virtual ~VisitorExpander() = default;
    virtual Core::OperationReturn visit(Expander& expander) = 0;
};

class Expander : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Expander>,
                 public BMICForwardDevice,
                 public ConcreteSCSIDevice,
                 public DeviceOperationRegistry<Expander> {
public:
    // Publishes the type and "ATTR_NAME_DEVICE_NUMBER" (the BMIC index).
    explicit Expander(const std::string& handle);
    Expander(const Expander& other) = default;
    ~Expander() override = default;

    // The device index of the handle, read at every call.
    unsigned short bmicIndex() const;

    // The storage system's key text, ",E:" and the BMIC index.
    std::string toStringImpl() const override;
    // Another expander whose handle names the same device.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
