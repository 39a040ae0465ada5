// The wear and log information of solid-state drives: the log pages a
// drive supports, its power-on hours and power cycles, how much of its
// rated life it has used, whether its log is full or it has signalled a
// wear-out prediction, and the days left until wear-out. SAS and SATA
// drives report these through a vendor log page of one layout (LOG SENSE
// page 36h, READ LOG EXT address B6h); NVMe drives through their SMART /
// health log page. Runs by itself on drives reached directly; on drives
// behind a controller only where enabled or performed by name.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class ReadExtendedInfoFilter : public Core::Filter {
public:
    // Available for SAS SSD, SATA SSD and NVMe drives.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> drive) const override;
};

class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonBrisnelPhysicalDrive,
                         public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadExtendedInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Both visits succeed whatever the drive answers.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonBrisnelPhysicalDrive& drive) override;
    std::string nameImpl() const override { return "OPERATION_READ_EXTENDED_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    static void PublishLogInfoSAS(Core::Device& drive, SCSIDevice& transport);
    static void PublishLogInfoSATA(Core::Device& drive, ATADevice& transport);
    static void PublishLogInfoNVME(Core::Device& drive, NVMEDevice& nvme, SCSIDevice& scsi);
    // The days until wear-out with the 56-day warning and the utilization
    // warning; the two warnings are published also when there is no
    // estimate (hours or use 0).
    static void PublishDaysUntilWearout(Core::Device& drive, double utilization, double powerOnHours);
};

} // namespace Operations
