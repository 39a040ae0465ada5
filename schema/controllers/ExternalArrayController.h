// The framework node of an array controller in an external storage box, as
// a host-side controller sees it: BMIC commands go to that controller (the
// parent), SCSI and SMP commands through the external controller's own
// handle. Its BMIC index, identity and key text come from the handle.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class ExternalArrayController;

class VisitorExternalArrayController {
public:
    virtual ~VisitorExternalArrayController() = default;
    virtual Core::OperationReturn visit(ExternalArrayController& controller) = 0;
};

class ExternalArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ExternalArrayController>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<ExternalArrayController> {
public:
    // Publishes the type and "ATTR_NAME_DEVICE_NUMBER" (the BMIC index).
    explicit ExternalArrayController(const std::string& handle);
    ExternalArrayController(const ExternalArrayController& other) = default;
    ~ExternalArrayController() override = default;

    // The device index of the handle, read at every call.
    unsigned short bmicIndex() const;

    // The storage system's key text, ",EAC:" and the BMIC index.
    std::string toStringImpl() const override;
    // Another external array controller whose handle names the same device.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
