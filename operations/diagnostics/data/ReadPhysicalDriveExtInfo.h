// A physical drive's workload log: power-on hours, SSD utilisation, the
// rated workload in terabytes per year and the logical blocks read and
// written over its life. SAS drives give them in log page 36h, SATA drives
// in log B6h, or, without it, partly in the Device Statistics log. The
// figures are set on the drive itself; the return is always success, and a
// refused read sets nothing (a value of an earlier read stays).
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/commands/CommandTransports.h"

#include <cstdint>
#include <string>

namespace Operations {

class ReadPhysicalDriveExtInfo : public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonBrisnelPhysicalDrive,
                                 public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadPhysicalDriveExtInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonBrisnelPhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Every drive offers it.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The rated workload of the drive's model, 0 for a model not known.
    static void GetMaxWorkloadForDevice(const Core::Device& drive, uint16_t& workload);
    static void PublishLogInfoSATA(Core::Device& drive, ATADevice& transport);
    static void PublishLogInfoSAS(Core::Device& drive, SCSIDevice& transport);
};

} // namespace Operations
