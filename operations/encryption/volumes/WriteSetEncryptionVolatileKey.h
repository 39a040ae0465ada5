// The volatile data keys of encrypted units, which the controller holds in
// its memory only, with a copy on a key server: on a logical drive the key
// is backed up to the key server, restored from it or removed; on a
// physical drive the volatile-key option is switched on or off. Each
// action is one drive-features request under the live encryption login.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteSetEncryptionVolatileKey : public Schema::VisitorLogicalDrive,
                                      public Schema::VisitorPhysicalDrive,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionVolatileKey() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_VOLATILE_KEY_ACTION" is backup, restore or remove, and
    // must be one the capability offers for the drive. A drive without
    // volatile keys, or no action given, is success with nothing sent;
    // before anything is sent the filter is asked again.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // "ATTR_NAME_VOLATILE_KEY" TRUE switches the option on, any other text
    // off; without it nothing is sent.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The actions the drive's backup state allows.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The whole availability filter.
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> device);
    // The physical drive's tests, given its controller; a fresh answer.
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> physicalDrive,
                                                  Common::shared_ptr<Core::Device> controller);
    // Whether a logical drive at or below `array` waits for its key
    // (status "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"); false for
    // a device without logical drives.
    static bool hasMissingKeysInArray(Common::shared_ptr<Core::Device> array);
};

} // namespace Operations
