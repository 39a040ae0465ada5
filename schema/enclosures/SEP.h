// The framework node of an enclosure processor: the management device of a
// drive enclosure or backplane. BMIC commands go to the device above it;
// SCSI, SMP and CSMI commands go through its own handle. Whether it offers
// enclosure zoning and the static zoning modes follows from the product id
// and firmware revision that discovery publishes on it.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class SEP;

class VisitorSEP {
public:
    virtual ~VisitorSEP() = default;
    virtual Core::OperationReturn visit(SEP& sep) = 0;
};

class SEP : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, SEP>,
            public BMICForwardDevice,
            public ConcreteSCSIDevice,
            public ConcreteCSMIDevice,
            public DeviceOperationRegistry<SEP> {
public:
    // Publishes the type and "ATTR_NAME_DEVICE_NUMBER" (the BMIC index).
    explicit SEP(const std::string& handle);
    SEP(const SEP& other) = default;
    ~SEP() override = default;

    // The device index of the handle, read at every call.
    unsigned short bmicIndex() const;
    // The text of a SEP type code; simple for codes beyond the table.
    static std::string sepType(const unsigned char& code);
    // The product id is one of the zoning products and the firmware
    // revision is at least 3.1.
    bool SupportSEPZoning() const;
    // The product id is one of the static-zoning products and the firmware
    // revision is at least 2.0.
    bool SupportsStaticZoningModes() const;

    // The storage system's key text, ",S:" and the BMIC index.
    std::string toStringImpl() const override;
    // Another SEP whose handle names the same device.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
