// The physical-drive information read: identifies each drive an array
// controller reports (BMIC Identify Physical Drive) and publishes on the
// drive its interface, location, paths, sizes, identity, status, erase and
// sanitize state, temperatures and the creating controller from the drive's
// reserved information sector. Runs by itself in every re-enumeration and
// always succeeds: failures show in the drive's attributes only.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/drives/PhysicalDrive.h"
#include "common/bytes/WireBytes.h"

#include <string>

class Sanitize;

namespace Operations {

// A counter read as all ones is one the controller does not report.
template <class T>
bool isMaxValue(const T& value);
extern template bool isMaxValue<unsigned long long>(const unsigned long long&);
extern template bool isMaxValue<unsigned int>(const unsigned int&);
extern template bool isMaxValue<unsigned short>(const unsigned short&);

class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    using Identify = Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>;

    ReadPhysicalDriveInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // The working data of one visit.
    struct Visit {
        explicit Visit(Schema::PhysicalDrive& visited) : drive(visited) {}

        Schema::PhysicalDrive& drive;
        Common::shared_ptr<Core::Device> storageSystem;
        Common::shared_ptr<Core::Device> controller;
        bool largeDriveSupport = false;
        Identify identify;
        bool identified = false;
        unsigned long long totalBlocks = 0;

        // The drive's controller holds `value` in attribute `name`; false
        // without a controller.
        bool controllerSays(const char* name, const char* value) const
        {
            return controller && controller->hasAttributeAndIs(name, value);
        }

        // The identify answer through the bounds-checked reader.
        Common::WireBytes answer() const
        {
            return Common::WireBytes(const_cast<unsigned char*>(identify.bytes()), identify.size());
        }
    };

    // The groups of the visit, in the order it runs them.
    static void publishInterface(Visit& v);
    static void publishAuthentication(Visit& v);
    static void publishSsdWear(Visit& v);
    static void publishEncryption(Visit& v);
    static void publishHostExposure(Visit& v);
    static void publishConnectors(Visit& v);
    static void publishSanitizeSupport(Visit& v, Sanitize& sanitize);
    static void publishLocation(Visit& v);
    static void publishMultiDomainPaths(Visit& v);
    static void publishStatusAndEraseState(Visit& v, Sanitize& sanitize);
    static void publishFailedStatus(Visit& v);
    static void publishSizes(Visit& v);
    static void publishIdentity(Visit& v);
    static void publishRotationalSpeedAndQueuing(Visit& v);
    static void publishMultiDomainStatus(Visit& v);
    static void publishMembershipTemperaturesAndParity(Visit& v);
    static void publishCreatingController(Visit& v);
    static void publishBootTarget(Visit& v);
    // The controller's monitoring statistics of a stamped drive, through
    // the drive's own transport; a failed sense publishes nothing.
    static void ReadMNPInfo(Common::shared_ptr<Core::Device> storageSystem, Schema::PhysicalDrive& drive,
                            const Identify& identify);

    // The firmware check: the minimum good revision (trimmed, empty when
    // none) and whether the drive's revision lies below it.
    struct FirmwareCheck {
        std::string minimum;
        bool requiresUpdate = false;
    };
    static FirmwareCheck checkFirmware(const std::string& model, const std::string& revision,
                                       const std::string& minimum);
};

} // namespace Operations
