// Queues a drive-firmware update that the drive's array controller applies
// at its next reboot: the image is packed into a deferred drive-firmware
// package (DDFF) for the drive, the package goes to the controller in
// segments of 0x8000 bytes (BMIC 36h), and the controller's deferred-update
// status is set (BMIC 37h) so that it applies the package.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/flash/drives/Fendrel.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class PhysicalDriveWriteDeferredUpdate : public Schema::VisitorPhysicalDrive,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    // The drive's package: its model, serial number and firmware revision,
    // the update engine of its interface, and the records that reset and
    // wake the drive after the download.
    class PhysicalDriveFendrel : public Fendrel {
    protected:
        void buildInstructions(const unsigned char* image, uint64_t imageSize, int mode, bool flashOption,
                               uint64_t chunkSize) override;
        std::string getDeviceModel() const override;
        std::string getDeviceFirmwareVersion() const override;
        std::string getDeviceSerialNumber() const override;
        std::string getUpdateEngine() const override;
    };

    static constexpr uint32_t SegmentSize = 0x8000;
    // The segment number and count travel in one CDB byte each.
    static constexpr uint32_t MaxSegments = 255;
    // The largest image the segments can carry.
    static constexpr uint64_t LargestImage = uint64_t(MaxSegments) * SegmentSize;

    PhysicalDriveWriteDeferredUpdate() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The image held under "ATTR_NAME_BUFFER_ADDRESS" with its size in
    // "ATTR_NAME_BUFFER_SIZE", or read from "ATTR_NAME_FIRMWARE_FILE_NAME";
    // "ATTR_NAME_SCSI_WRITE_BUFFER_MODE" (7) and
    // "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE" (0x8000) shape the package's
    // records. Nothing is sent for a drive the filter refuses, for missing
    // or invalid arguments, or for a package its records or segments
    // cannot describe.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The package in segments, each padded with zeros.
    Core::OperationReturn transfer(Schema::PhysicalDrive& drive, const PhysicalDriveFendrel& package);
    // Has the controller apply the package at its next reboot.
    Core::OperationReturn activate(Schema::PhysicalDrive& drive);
    // Reads the queued package's status and request blocks into the debug
    // log.
    Core::OperationReturn verify(Schema::PhysicalDrive& drive);

    // The segments a package of `size` bytes takes, padded to 512 bytes.
    static uint32_t segmentCount(uint32_t size);
};

} // namespace Operations
