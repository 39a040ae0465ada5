// The storage module's registration table: every (device type, operation)
// pair the module declares, in registration order, with its automatic-run
// flag. Each type's list is filled in this order, so the rows decide the
// order in which a re-enumeration runs a device's operations.
#include "operations/discovery/module/StorageModule.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/enclosures/ExpanderVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/logical/MirrorGroupVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/logical/ParityGroupVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/controllers/PortVocabulary.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "schema/volumes/StorageVolumeDeviceVocabulary.h"
#include "schema/drives/TapeDriveVocabulary.h"

#include <iterator>

namespace Interface {
namespace StorageMod {

namespace {

namespace Root = Interface::KAVUMod::ModRoot;
using namespace Registration;

constexpr RegistrationRow Rows[] = {
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_DISCOVER_ARRAY_CONTROLLERS, true}, // 1 DiscoverArrayController
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_DISCOVER_HOST_BUS_ADAPTERS, true}, // 2 DiscoverHostBusAdapter
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY, false}, // 3 WriteAllowedControllerDiscovery
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_WRITE_BUS_RESCAN_TYPE, false}, // 4 WriteBusRescanType
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_WRITE_SET_CAPABILITY_MASK, false}, // 5 WriteSetCapabilityMask
    {Root::ATTR_VALUE_TYPE_MOD_ROOT, OPERATION_WRITE_CACHE_SETTINGS, false}, // 6 WriteCacheSettings
    {Array::ATTR_VALUE_TYPE_ARRAY, OPERATION_READ_ARRAY_INFO, true}, // 7 ReadArrayInfo
    {Array::ATTR_VALUE_TYPE_ARRAY, OPERATION_DISCOVER_LOGICAL_DRIVES, true}, // 8 DiscoverLogicalDrive
    {Array::ATTR_VALUE_TYPE_ARRAY, OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE, true}, // 9 AssociationArrayPhysicalDrive
    {Array::ATTR_VALUE_TYPE_ARRAY, OPERATION_WRITE_DEVICE_BLINK, false}, // 10 WriteDeviceBlink
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_READ_ARRAY_CONTROLLER_INFO, true}, // 11 ReadArrayControllerInfo
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS, true}, // 12 ReadArrayControllerBootableStatus
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_PORTS, true}, // 13 DiscoverPorts
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_ARRAYS, true}, // 14 DiscoverArray
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_STORAGE_ENCLOSURES, true}, // 15 DiscoverStorageEnclosure
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_EXPANDERS, false}, // 16 DiscoverExpander
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_SEPS, false}, // 17 DiscoverSEP
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_PHYSICAL_DRIVES, true}, // 18 DiscoverPhysicalDrive
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_TAPE_DRIVES, true}, // 19 DiscoverTapeDrive
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS, true}, // 20 DiscoverExternalArrayController
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_REMOTE_VOLUMES, true}, // 21 DiscoverRemoteVolumes
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_DISCOVER_STORAGE_VOLUMES, true}, // 22 DiscoverStorageVolume
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE, true}, // 23 AssociationArrayControllerPhysicalDrive
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_READ_DEVICE_LED_INFO, false}, // 24 ReadDeviceLEDInfo
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_READ_BMIC_COMMAND, false}, // 25 ReadBMICCommand
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_WRITE_CACHE_SETTINGS, false}, // 26 WriteCacheSettings
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_READ_SCSI_COMMAND, false}, // 27 ReadSCSICommand
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_WRITE_SCSI_COMMAND, false}, // 28 WriteSCSICommand
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_WRITE_DEVICE_BLINK, false}, // 29 WriteDeviceBlink
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_WRITE_BMIC_COMMAND, false}, // 30 WriteBMICCommand
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, OPERATION_WRITE_REENUMERATE, false}, // 31 WriteStorageReenumerate
    {DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, OPERATION_DISCOVER_PHYSICAL_DRIVES, true}, // 32 DiscoverPhysicalDrive
    {DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, OPERATION_DISCOVER_TAPE_DRIVES, true}, // 33 DiscoverTapeDrive
    {DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, OPERATION_WRITE_DEVICE_BLINK, false}, // 34 WriteDeviceBlink
    {Expander::ATTR_VALUE_TYPE_EXPANDER, OPERATION_DISCOVER_PHYS, false}, // 35 DiscoverPhy
    {Expander::ATTR_VALUE_TYPE_EXPANDER, OPERATION_READ_SCSI_COMMAND, false}, // 36 ReadSCSICommand
    {Expander::ATTR_VALUE_TYPE_EXPANDER, OPERATION_WRITE_SCSI_COMMAND, false}, // 37 WriteSCSICommand
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_READ_LOGICAL_DRIVE_INFO, true}, // 38 ReadLogicalDriveInfo
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_READ_EXPAND_REBUILD_INFO, true}, // 39 ReadExpandRebuildInfo
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_DISCOVER_MIRROR_GROUPS, true}, // 40 DiscoverMirrorGroup
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_DISCOVER_PARITY_GROUPS, true}, // 41 DiscoverParityGroup
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_READ_SCSI_COMMAND, false}, // 42 ReadSCSICommand
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_WRITE_SCSI_COMMAND, false}, // 43 WriteSCSICommand
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, OPERATION_WRITE_DEVICE_BLINK, false}, // 44 WriteDeviceBlink
    {MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE, true}, // 45 AssociationMirrorGroupPhysicalDrive
    {ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE, true}, // 46 AssociationParityGroupPhysicalDrive
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_READ_PHYSICAL_DRIVE_INFO, true}, // 47 ReadPhysicalDriveInfo
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE, true}, // 48 AssociationPhysicalDrivePhysicalDrive
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_DISCOVER_PHYS, false}, // 49 DiscoverPhy
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_READ_EXTENDED_INFO, false}, // 50 ReadExtendedInfo
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_WRITE_DEVICE_BLINK, false}, // 51 WriteDeviceBlink
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_READ_SCSI_COMMAND, false}, // 52 ReadSCSICommand
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_WRITE_SCSI_COMMAND, false}, // 53 WriteSCSICommand
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, OPERATION_SEND_ATA_COMMAND, false}, // 54 SendATACommand
    {TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, OPERATION_READ_SCSI_COMMAND, false}, // 55 ReadSCSICommand
    {TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, OPERATION_WRITE_SCSI_COMMAND, false}, // 56 WriteSCSICommand
    {NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, OPERATION_READ_EXTENDED_INFO, true}, // 57 ReadExtendedInfo
    {NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, OPERATION_SEND_ATA_COMMAND, false}, // 58 SendATACommand
    {NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, OPERATION_READ_SCSI_COMMAND, false}, // 59 ReadSCSICommand
    {NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, OPERATION_WRITE_SCSI_COMMAND, false}, // 60 WriteSCSICommand
    {Port::ATTR_VALUE_TYPE_PORT, OPERATION_ASSOCIATION_PORT_DEVICE, true}, // 61 AssociationPortDevice
    {SEP::ATTR_VALUE_TYPE_SEP, OPERATION_DISCOVER_PHYS, false}, // 62 DiscoverPhy
    {SEP::ATTR_VALUE_TYPE_SEP, OPERATION_READ_SCSI_COMMAND, false}, // 63 ReadSCSICommand
    {SEP::ATTR_VALUE_TYPE_SEP, OPERATION_WRITE_SCSI_COMMAND, false}, // 64 WriteSCSICommand
    {Expander::ATTR_VALUE_TYPE_EXPANDER, OPERATION_SEND_SMP_COMMAND, false}, // 65 SendSMPCommand
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, OPERATION_DISCOVER_DRIVE_CAGES, true}, // 66 DiscoverDriveCage
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, OPERATION_DISCOVER_NON_BRISNEL_PHYSICAL_DRIVES, true}, // 67 DiscoverNonBrisnelPhysicalDrive
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, OPERATION_DISCOVER_EXPANDERS, false}, // 68 DiscoverExpander
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, OPERATION_DISCOVER_SEPS, false}, // 69 DiscoverSEP
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, OPERATION_WRITE_DEVICE_BLINK, false}, // 70 WriteDeviceBlink
    {HostBusAdapter::ATTR_VALUE_TYPE_HBA, OPERATION_DISCOVER_STORAGE_ENCLOSURES, true}, // 71 DiscoverStorageEnclosure
    {HostBusAdapter::ATTR_VALUE_TYPE_HBA, OPERATION_DISCOVER_NON_BRISNEL_PHYSICAL_DRIVES, true}, // 72 DiscoverNonBrisnelPhysicalDrive
    {HostBusAdapter::ATTR_VALUE_TYPE_HBA, OPERATION_DISCOVER_STORAGE_VOLUMES, true}, // 73 DiscoverStorageVolume
    {StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE, true}, // 74 AssociationStorageVolumeDevice
    {StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, OPERATION_DISCOVER_DISK_EXTENTS, true}, // 75 DiscoverDiskExtent
    {RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER, true}, // 76 AssociationRemoteVolumeExternalController
};

} // namespace

const RegistrationRow* registrationRows() { return Rows; }

std::size_t registrationRowCount() { return std::size(Rows); }

} // namespace StorageMod
} // namespace Interface
