#include "operations/discovery/volumes/DiscoverStorageVolume.h"

#include "operations/discovery/module/LastPassDevice.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "operations/discovery/volumes/StorageVolumeVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/volumes/StorageVolume.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/devices/KernelUnitIdentity.h"
#include "transport/devices/StorageVolumeDiscovery.h"

namespace Operations {

using namespace Interface::StorageMod::VolumeDiscovery;
using Interface::SysMod::Discovery::StorageVolumeInformation;
namespace Field = Core::SysMod::HandleField;
namespace Adapter = Interface::StorageMod::HostBusAdapter;

namespace {

struct BusRow {
    const char* word;
    const char* value;
};

constexpr BusRow BusTypes[] = {
    {"RAID", ATTR_VALUE_VOLUME_BUS_TYPE_RAID},   {"SCSI", ATTR_VALUE_VOLUME_BUS_TYPE_SCSI},
    {"SCSIPT", ATTR_VALUE_VOLUME_BUS_TYPE_SCSI}, {"ATA", ATTR_VALUE_VOLUME_BUS_TYPE_ATA},
    {"NVME", ATTR_VALUE_VOLUME_BUS_TYPE_NVME},
};

const char* busTypeOf(const std::string& word)
{
    for (const BusRow& row : BusTypes)
        if (word == row.word)
            return row.value;
    return ATTR_VALUE_VOLUME_BUS_TYPE_OTHER;
}

struct InformationRow {
    uint16_t flag;
    const char* name;
    uint64_t StorageVolumeInformation::*member;
};

// In the order they are published.
constexpr InformationRow InformationRows[] = {
    {StorageVolumeInformation::LogicalSectorSize, ATTR_NAME_BLOCK_SIZE, &StorageVolumeInformation::logicalSectorSize},
    {StorageVolumeInformation::Cylinders, ATTR_NAME_CYLINDERS, &StorageVolumeInformation::cylinders},
    {StorageVolumeInformation::Heads, ATTR_NAME_HEADS, &StorageVolumeInformation::heads},
    {StorageVolumeInformation::SectorsPerTrack, ATTR_NAME_SECTORS, &StorageVolumeInformation::sectorsPerTrack},
    {StorageVolumeInformation::Size, ATTR_NAME_USEABLE_BLOCKS, &StorageVolumeInformation::size},
    {StorageVolumeInformation::PhysicalSectorSize, ATTR_NAME_NATIVE_BLOCK_SIZE,
     &StorageVolumeInformation::physicalSectorSize},
};

} // namespace

Core::OperationReturn DiscoverStorageVolume::visit(Schema::ArrayController& controller)
{
    return discover(controller, controller);
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::HostBusAdapter& adapter)
{
    return discover(adapter, adapter);
}

Core::OperationReturn DiscoverStorageVolume::discover(Core::Device& parent, ConcreteSCSIDevice& transport)
{
    StorageVolumeIterator volumes(transport.handle());
    const bool nvmeAdapter =
        parent.getValueFor(Adapter::ATTR_NAME_ADAPTER_TYPE) == Adapter::ATTR_VALUE_ADAPTER_TYPE_NVME;
    for (const std::string& handle : volumes.volumes) {
        std::string fields[Core::SysMod::HandleFieldCount];
        Core::SysMod::toPropertyTable(handle, fields);
        // A disk that did not answer as its volumes were listed named no
        // identity, nor did a namespace whose controller did not answer its
        // drive's identification (the namespace's node is asked nothing):
        // its volume is the last pass's while the kernel knows the unit as
        // that one, and otherwise there is none until it answers (a
        // stand-in key would change once it does).
        const std::string nvmeHandle =
            identificationFor(nvmeAdapter, fields[Field::InterfaceType]) == Identification::Nvme ? transport.handle()
                                                                                                : std::string();
        if (unanswered(handle, nvmeHandle)) {
            keepLastPassDevice<Schema::StorageVolume>(parent, handle);
            continue;
        }
        const Interface::SysMod::Discovery::KernelUnitIdentity kernelIdentity =
            Interface::SysMod::Discovery::kernelUnitIdentityOf(handle);
        const Common::shared_ptr<Core::Device> volume(new Schema::StorageVolume(
            handle, fields[Field::VolumeIdentifier], fields[Field::Model], fields[Field::SerialNumber]));
        static_cast<Schema::StorageVolume&>(*volume).noteKernelIdentity(kernelIdentity);
        // One whose identity read failed (no identifier, and no serial
        // number where the kernel holds one for the unit) did not become
        // another: it is the last pass's volume while the kernel knows the
        // unit as that one.
        if (fields[Field::VolumeIdentifier].empty() && fields[Field::SerialNumber].empty() &&
            !kernelIdentity.serialNumber.empty()) {
            const Common::shared_ptr<Core::Device> last = lastPassDevice<Schema::StorageVolume>(parent, handle);
            if (last && !(*last == *volume)) {
                parent.receiveAgain(last);
                continue;
            }
        }
        publishAttribute(*volume, ATTR_NAME_DRIVE_ACCESS_NAME, fields[Field::AccessName]);
        publishAttribute(*volume, ATTR_NAME_VOLUME_BUS_TYPE, busTypeOf(fields[Field::InterfaceType]));
        // A volume whose use cannot be known (no table of what is mounted to
        // read) is not said to be unused.
        const std::string& inUse = fields[Field::InUse];
        publishAttribute(*volume, ATTR_NAME_VOLUME_IN_USE,
                         inUse == "YES"       ? ATTR_VALUE_VOLUME_IN_USE_TRUE
                         : inUse == "UNKNOWN" ? ATTR_VALUE_VOLUME_IN_USE_UNKNOWN
                                              : ATTR_VALUE_VOLUME_IN_USE_FALSE);
        StorageVolumeInformation information;
        if (Interface::SysMod::Discovery::GetStorageVolumeInformation(handle, information))
            for (const InformationRow& row : InformationRows)
                if ((information.mask & row.flag) != 0)
                    publishAttribute(*volume, row.name, std::to_string(information.*row.member));
        parent.receive(volume);
    }
    return Core::OperationReturn();
}

} // namespace Operations
