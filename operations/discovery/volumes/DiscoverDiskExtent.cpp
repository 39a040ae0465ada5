/*
 * Turns each extent the transport layer lists for a storage volume's handle into a DiskExtent
 * handed to that volume; when there are no extents, the visit adds nothing.
 */
#include "operations/discovery/volumes/DiscoverDiskExtent.h"

#include "schema/volumes/DiskExtent.h"
#include "transport/devices/DeviceIterators.h"

namespace Operations {

Core::OperationReturn DiscoverDiskExtent::visit(Schema::StorageVolume& volume)
{
    const StorageExtentIterator extents(volume.handle());
    for (auto extent = extents.beginExtent(); extent != extents.endExtent(); ++extent)
        volume.receive(Common::shared_ptr<Core::Device>(
            new Schema::DiskExtent(extent->partition, extent->start, extent->size, extent->mountPoints)));
    return Core::OperationReturn();
}

} // namespace Operations
