// The named firmware structure layouts the command module registers, in
// groups of related buffers, each group a table of layouts in one source
// file. The registration walks the groups in a fixed order (see
// CommandModule.cpp), nested layouts before the layouts that hold them.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>

namespace StructureLayouts {

struct Group {
    const StructureLayout::Structure* structures;
    std::size_t count;
};

// The generic payloads, the pass-through and flash transfer buffers, and
// the deferred drive-firmware package's records.
extern const StructureLayout::Structure PayloadAndTransferLayouts[];
extern const std::size_t PayloadAndTransferLayoutsCount;
// The drives' error logs and the monitor-and-performance records.
extern const StructureLayout::Structure DriveErrorLogLayouts[];
extern const std::size_t DriveErrorLogLayoutsCount;
// The controller and logical-drive records and the surface scan.
extern const StructureLayout::Structure ControllerAndSurfaceLayouts[];
extern const std::size_t ControllerAndSurfaceLayoutsCount;
// Identify controller, controller parameters, cache configuration status,
// the transfer descriptor and the logical-unit cache records.
extern const StructureLayout::Structure ControllerAndCacheLayouts[];
extern const std::size_t ControllerAndCacheLayoutsCount;
// The encryption commands' request and reply buffers.
extern const StructureLayout::Structure EncryptionCommandLayouts[];
extern const std::size_t EncryptionCommandLayoutsCount;
// The logical drive's configuration, identify and status records.
extern const StructureLayout::Structure LogicalDriveLayouts[];
extern const std::size_t LogicalDriveLayoutsCount;
// The physical drive's identify record, power and maintenance records.
extern const StructureLayout::Structure PhysicalDriveLayouts[];
extern const std::size_t PhysicalDriveLayoutsCount;
// The subsystem, port, bus and enclosure records.
extern const StructureLayout::Structure SubsystemLayouts[];
extern const std::size_t SubsystemLayoutsCount;
// Volume profiles, expansion ability, inquiries, events, local NVRAM
// images, performance samples and manufacturing data.
extern const StructureLayout::Structure ProfileAndNvramLayouts[];
extern const std::size_t ProfileAndNvramLayoutsCount;

// Every group, in registration order.
const Group* registrationOrder(std::size_t& count);

} // namespace StructureLayouts
