// The registered group of the drives' error logs (an entry, the parallel
// and the serial SCSI logs) and of the monitor-and-performance records
// (statistics, thresholds, violations, parameter control, delay, status).
// Each table is in the header named after its record.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/monitor/DelayBlockLayouts.h"
#include "transport/records/bmic/monitor/MnpParameterControlLayout.h"
#include "transport/records/bmic/monitor/MnpStatisticsLayout.h"
#include "transport/records/bmic/physical/PhysicalDriveErrorLogLayouts.h"
#include "transport/records/bmic/monitor/SenseMnpThresholdsLayout.h"
#include "transport/records/bmic/monitor/SenseMnpViolationsLayout.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure DriveErrorLogLayouts[] = {
    StructureLayout::structure("PHYSICAL_DRIVE_ERROR_LOG_ENTRY", PhysicalDriveErrorLogEntryLayout::RecordSize, PhysicalDriveErrorLogEntryLayout::Members),
    StructureLayout::structure("PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", ParallelScsiPhysicalDriveErrorLogLayout::RecordSize, ParallelScsiPhysicalDriveErrorLogLayout::Members),
    StructureLayout::structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", SerialScsiPhysicalDriveErrorLogLayout::RecordSize, SerialScsiPhysicalDriveErrorLogLayout::Members),
    StructureLayout::structure("SENSE_MNP_STATISTICS", MnpStatisticsLayout::RecordSize, MnpStatisticsLayout::Members),
    StructureLayout::structure("SENSE_MNP_THRESHOLDS", SenseMnpThresholdsLayout::RecordSize, SenseMnpThresholdsLayout::Members),
    StructureLayout::structure("SENSE_MNP_VIOLATIONS", SenseMnpViolationsLayout::RecordSize, SenseMnpViolationsLayout::Members),
    StructureLayout::structure("MNP_PARAMETER_CONTROL", MnpParameterControlLayout::RecordSize, MnpParameterControlLayout::Members),
    StructureLayout::structure("MNP_DELAY", MnpDelayLayout::RecordSize, MnpDelayLayout::Members),
    StructureLayout::structure("MNP_STATUS", MnpStatusLayout::RecordSize, MnpStatusLayout::Members),
};
const std::size_t DriveErrorLogLayoutsCount = sizeof DriveErrorLogLayouts / sizeof DriveErrorLogLayouts[0];

} // namespace StructureLayouts
