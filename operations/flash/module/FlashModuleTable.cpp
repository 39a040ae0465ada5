// The flash module's registration table: every (device type, operation)
// pair it declares, in registration order, with the creator of each
// operation class this layer builds.
#include "operations/flash/module/FlashModule.h"

#include "core/devicemodel/ModuleRegistration.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"
#include "operations/flash/controller/WriteBackgroundActivity.h"
#include "operations/flash/nvram/ReadNVRAM.h"
#include "operations/flash/drives/SenseDeferredUpdate.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "operations/flash/controller/WriteFlashBackplanePIC.h"
#include "operations/flash/drives/WriteFlashDriveTovler.h"
#include "operations/flash/controller/WriteFlashFBWC.h"
#include "operations/flash/nvram/WriteFlashNVRAM.h"
#include "operations/flash/drives/WriteFlashPhysicalDrive.h"
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "operations/flash/enclosures/WriteFlashSESFirmware.h"
#include "operations/flash/drives/WriteFlashTapeDrive.h"
#include "operations/flash/controller/WriteSoftResetArrayController.h"
#include "operations/flash/enclosures/WriteResetSEP.h"
#include "operations/flash/controller/WriteToggleActiveRomImage.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "schema/drives/TapeDrive.h"
#include "schema/drives/TapeDriveVocabulary.h"

#include <iterator>

namespace Interface {
namespace FlashMod {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Hba = Interface::StorageMod::HostBusAdapter;
namespace Sep = Interface::StorageMod::SEP;
namespace Pd = Interface::StorageMod::PhysicalDrive;
namespace Tape = Interface::StorageMod::TapeDrive;
namespace NonBrisnel = Interface::StorageMod::NonBrisnelPhysicalDrive;
namespace Box = Interface::StorageMod::StorageEnclosure;
namespace FCtl = Interface::FlashMod::ArrayController;
namespace FPd = Interface::FlashMod::PhysicalDrive;

using Core::bindOperationType;
using Core::creatorOf;

constexpr RegistrationRow Rows[] = {
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE, &creatorOf<Operations::WriteFlashArrayControllerFirmware>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, NVRAM::OPERATION_WRITE_FLASH_NVRAM, &creatorOf<Operations::WriteFlashNVRAM>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, NVRAM::OPERATION_READ_NVRAM, &creatorOf<Operations::ReadNVRAM>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_FLASH_FBWC, &creatorOf<Operations::WriteFlashFBWC>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_FLASH_SEP_FIRMWARE, &creatorOf<Operations::WriteFlashSEPFirmware>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE, &creatorOf<Operations::WriteToggleActiveRomImage>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER, &creatorOf<Operations::WriteSoftResetArrayController>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FCtl::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, &creatorOf<Operations::WriteBackgroundActivity>},
    {&bindOperationType<Schema::HostBusAdapter>, Hba::ATTR_VALUE_TYPE_HBA, FCtl::OPERATION_WRITE_FLASH_SEP_FIRMWARE, &creatorOf<Operations::WriteFlashSEPFirmware>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, FCtl::OPERATION_WRITE_FLASH_SEP_FIRMWARE, &creatorOf<Operations::WriteFlashSEPFirmware>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE, &creatorOf<Operations::WriteFlashSESFirmware>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, SEP::OPERATION_WRITE_RESET_SEP, &creatorOf<Operations::WriteResetSEP>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, FCtl::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, &creatorOf<Operations::WriteBackgroundActivity>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPd::OPERATION_WRITE_FLASH_DRIVE_TOVLER, &creatorOf<Operations::WriteFlashDriveTovler>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPd::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE, &creatorOf<Operations::WriteFlashPhysicalDrive>},
    {&bindOperationType<Schema::TapeDrive>, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE, TapeDrive::OPERATION_WRITE_FLASH_TAPE_DRIVE, &creatorOf<Operations::WriteFlashTapeDrive>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPd::OPERATION_SENSE_DEFERRED_UPDATE_STATUS, &creatorOf<Operations::SenseDeferredUpdate>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPd::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE, &creatorOf<Operations::PhysicalDriveWriteDeferredUpdate>},
    {&bindOperationType<Schema::NonBrisnelPhysicalDrive>, NonBrisnel::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, FCtl::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, &creatorOf<Operations::WriteBackgroundActivity>},
    {&bindOperationType<Schema::StorageEnclosure>, Box::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, StorageEnclosure::OPERATION_WRITE_FLASH_BACKPLANE_PIC, &creatorOf<Operations::WriteFlashBackplanePIC>},
};

} // namespace

const RegistrationRow* registrationRows() { return Rows; }
std::size_t registrationRowCount() { return std::size(Rows); }

} // namespace FlashMod
} // namespace Interface
