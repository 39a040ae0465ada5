// The framework node of a tape drive attached to an array controller,
// directly or in a drive cage. SCSI commands go through its own handle;
// BMIC commands go to the device above.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class TapeDrive;

class VisitorTapeDrive {
public:
    virtual ~VisitorTapeDrive() = default;
    virtual Core::OperationReturn visit(TapeDrive& tape) = 0;
};

class TapeDrive : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, TapeDrive>,
                  public BMICForwardDevice,
                  public ConcreteSCSIDevice,
                  public DeviceOperationRegistry<TapeDrive> {
public:
    // Publishes the type and "ATTR_NAME_DEVICE_NUMBER" (the drive number).
    TapeDrive(const std::string& handle, unsigned short number);
    TapeDrive(const TapeDrive& other) = default;
    ~TapeDrive() override = default;

    unsigned short tapeDriveNumber() const { return m_number; }

    // The storage system's key text, ",TD:" and the drive number: the same
    // below the controller or below one of its cages.
    std::string toStringImpl() const override;
    // Another tape drive with the same number; handles play no part.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    unsigned short m_number;
};

} // namespace Schema
