// The configuration module's registration table: every (device type,
// operation) pair it declares, in registration order, with the class's
// creator where this layer builds the class. The other rows wait for their
// classes: a row of a higher layer's class is served by a creator handed in
// at start-up, and a later change that builds a class of this layer gives
// its rows their creator here.
#include "operations/config/module/ConfigModule.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ReadBMICData.h"
#include "operations/config/logical/WriteAlignLogicalDrives.h"
#include "operations/config/composite/WriteAutoConfigureStorage.h"
#include "operations/config/enclosures/ReadSEPConfigurationMode.h"
#include "operations/config/enclosures/ReadSEPZoning.h"
#include "operations/config/controller/WriteClearConfiguration.h"
#include "operations/config/controller/WriteClearControllerConfigBMIC.h"
#include "operations/config/drives/WriteClearRIS.h"
#include "operations/config/composite/WriteConfigureUnassignedPhysicalDrive.h"
#include "operations/config/composite/WriteConfigureUnusedSpace.h"
#include "operations/config/caching/WriteCreateCachingArray.h"
#include "operations/config/caching/WriteCreateCachingLogicalDrive.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/arrays/creation/WriteCreateArrayAndR0.h"
#include "operations/config/arrays/creation/WriteCreateArrayClone.h"
#include "operations/config/logical/WriteCreateLogicalDrive.h"
#include "operations/config/arrays/mirrors/WriteCreateSplitMirrorBackup.h"
#include "operations/config/arrays/creation/WriteDeleteArray.h"
#include "operations/config/arrays/transformations/WriteDeleteArrayDrive.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "operations/config/caching/WriteDeleteSSDCaching.h"
#include "operations/config/tape/WriteDisableQBRMMode.h"
#include "operations/config/erase/WriteEnableErasedDrive.h"
#include "operations/config/tape/WriteEnableQBRMMode.h"
#include "operations/config/erase/WriteEraseDrive.h"
#include "operations/config/arrays/transformations/WriteExpandArray.h"
#include "operations/config/logical/WriteExtendLogicalDrive.h"
#include "operations/config/caching/WriteFlushDisableCache.h"
#include "operations/config/arrays/transformations/WriteHealArray.h"
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "operations/config/caching/WriteManageArrayAccelerator.h"
#include "operations/config/controller/WriteManageControllerParameters.h"
#include "operations/config/arrays/transformations/WriteManageDataDrives.h"
#include "operations/config/caching/WriteManageSSDCaching.h"
#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"
#include "operations/config/logical/WriteMigrateLogicalDrive.h"
#include "operations/config/drives/WriteModifyRIS.h"
#include "operations/config/arrays/mirrors/WriteMirrorArray.h"
#include "operations/config/arrays/transformations/WriteMoveArray.h"
#include "operations/config/logical/WriteMoveLogicalDrive.h"
#include "operations/config/logical/WriteReenableLogicalDrive.h"
#include "operations/config/logical/WriteRenumberLogicalDrive.h"
#include "operations/config/arrays/spares/WriteManageSpareDrive.h"
#include "operations/config/arrays/mirrors/WriteJoinArray.h"
#include "operations/config/arrays/mirrors/WriteManageSplitMirrorBackup.h"
#include "operations/config/arrays/transformations/WriteRemoveArrayGaps.h"
#include "operations/config/arrays/transformations/WriteReplaceArray.h"
#include "operations/config/controller/WriteSetBootController.h"
#include "operations/config/controller/WriteSetBootDevice.h"
#include "operations/config/logical/WriteSetBootVolume.h"
#include "operations/config/controller/WriteSetHBAMode.h"
#include "operations/config/controller/WriteSetInjectFault.h"
#include "operations/config/logical/WriteSetLogicalDriveName.h"
#include "operations/config/controller/WriteSetPortMode.h"
#include "operations/config/controller/WriteSetPowerMode.h"
#include "operations/config/enclosures/WriteSetSEPConfigurationMode.h"
#include "operations/config/enclosures/WriteSetSEPZoning.h"
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "operations/config/caching/WriteSetSplitReadCache.h"
#include "operations/config/logical/WriteSetVolumeMixFlag.h"
#include "operations/config/logical/WriteSetVolumeVisibility.h"
#include "operations/config/arrays/transformations/WriteShrinkArray.h"
#include "operations/config/arrays/mirrors/WriteSplitArray.h"
#include "operations/config/erase/WriteStopDriveErase.h"
#include "operations/config/plans/WriteUndo.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/controllers/Port.h"
#include "schema/controllers/PortVocabulary.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/drives/TapeDrive.h"
#include "schema/drives/TapeDriveVocabulary.h"

#include <iterator>

namespace Interface {
namespace ConfigMod {

namespace {

namespace Names = Interface::ConfigMod;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Arr = Interface::StorageMod::Array;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Pd = Interface::StorageMod::PhysicalDrive;
namespace Root = Interface::KAVUMod::ModRoot;
namespace Sep = Interface::StorageMod::SEP;
namespace Tape = Interface::StorageMod::TapeDrive;
namespace PortType = Interface::StorageMod::Port;

// A temporary registry of class T binds the type name to T's operation
// list, unless the name is bound already.
template <class T>
void bindType(const char* typeName)
{
    DeviceOperationRegistry<T> registry(typeName);
}

constexpr RegistrationRow Rows[] = {
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE, ConstantWord::ArrayController, &creatorOf<Operations::WriteAutoConfigureStorage>}, // 1 WriteAutoConfigureStorage
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CLEAR_CONFIGURATION, ConstantWord::ArrayController, &creatorOf<Operations::WriteClearConfiguration>}, // 2 WriteClearConfiguration
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC, ConstantWord::ArrayController, &creatorOf<Operations::WriteClearControllerConfigBMIC>}, // 3 WriteClearControllerConfigBMIC
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE, ConstantWord::ArrayController, &creatorOf<Operations::WriteConfigureUnassignedPhysicalDrive>}, // 4 WriteConfigureUnassignedPhysicalDrive
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CREATE_ARRAY, ConstantWord::ArrayController, &creatorOf<Operations::WriteCreateArray>}, // 5 WriteCreateArray
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0, ConstantWord::ArrayController, &creatorOf<Operations::WriteCreateArrayAndR0>}, // 6 WriteCreateArrayAndR0
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::Array::OPERATION_WRITE_CLONE_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteCreateArrayClone>}, // 7 WriteCreateArrayClone
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY, ConstantWord::ArrayController, &creatorOf<Operations::WriteCreateCachingArray>}, // 8 WriteCreateCachingArray
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, ConstantWord::ArrayController, &creatorOf<Operations::WriteManageAdvancedControllerParameters>}, // 9 WriteManageAdvancedControllerParameters
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR, ConstantWord::ArrayController, &creatorOf<Operations::WriteManageArrayAccelerator>}, // 10 WriteManageArrayAccelerator
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS, ConstantWord::ArrayController, &creatorOf<Operations::WriteManageControllerParameters>}, // 11 WriteManageControllerParameters
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_BOOT_VOLUME, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetBootVolume>}, // 12 WriteSetBootVolume
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_BOOT_CONTROLLER, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetBootController>}, // 13 WriteSetBootController
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_HBA_MODE, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetHBAMode>}, // 14 WriteSetHBAMode
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_SPLIT_READCACHE, ConstantWord::Literal, &creatorOf<Operations::WriteSetSplitReadCache>}, // 15 WriteSetSplitReadCache
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER, ConstantWord::ArrayController, nullptr}, // 16 WriteSetEncryptionManageUser
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES, ConstantWord::ArrayController, nullptr}, // 17 WriteSetEncryptionResetRoles
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK, ConstantWord::ArrayController, nullptr}, // 18 WriteSetEncryptionFirmwareLock
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS, ConstantWord::ArrayController, nullptr}, // 19 WriteSetEncryptionPasswords
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE, ConstantWord::ArrayController, nullptr}, // 20 WriteSetEncryptionMode
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME, ConstantWord::ArrayController, nullptr}, // 21 WriteSetEncryptionModeKeyName
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS, ConstantWord::ArrayController, nullptr}, // 22 WriteSetEncryptionModeMixedVols
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER, ConstantWord::ArrayController, nullptr}, // 23 WriteSetEncryptionModeKeyManager
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE, ConstantWord::ArrayController, nullptr}, // 24 WriteSetEncryptionModeEnable
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP, ConstantWord::ArrayController, nullptr}, // 25 WriteSetEncryptionOneButtonSetup
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE, ConstantWord::ArrayController, nullptr}, // 26 WriteSetEncryptionReturnToFactory
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGIN, ConstantWord::ArrayController, nullptr}, // 27 WriteSetEncryptionLogin
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT, ConstantWord::ArrayController, nullptr}, // 28 WriteSetEncryptionLogout
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_KEK, ConstantWord::ArrayController, nullptr}, // 29 WriteSetEncryptionKEK
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY, ConstantWord::ArrayController, nullptr}, // 30 WriteSetEncryptionRekey
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS, ConstantWord::ArrayController, nullptr}, // 31 WriteSetEncryptionRecoveryParams
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD, ConstantWord::ArrayController, nullptr}, // 32 WriteSetEncryptionRecoverPassword
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME, ConstantWord::ArrayController, nullptr}, // 33 WriteSetEncryptionSetServerName
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS, ConstantWord::ArrayController, nullptr}, // 34 WriteSetEncryptionRescanKeys
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD, ConstantWord::ArrayController, nullptr}, // 35 WriteSetEncryptionBootPassword
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE, ConstantWord::ArrayController, nullptr}, // 36 WriteSetEncryptionEnableBootPassword
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE, ConstantWord::ArrayController, nullptr}, // 37 WriteSetEncryptionRemoveBootPassword
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES, ConstantWord::ArrayController, nullptr}, // 38 WriteSetEncryptionUnlockVolumes
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE, ConstantWord::ArrayController, nullptr}, // 39 WriteSetEncryptionLocalKEKCache
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT, ConstantWord::ArrayController, nullptr}, // 40 WriteSetEncryptionForeignLocalKeyImport
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP, ConstantWord::ArrayController, nullptr}, // 41 WriteSetEncryptionControllerPasswordSkip
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_POWER_MODE, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetPowerMode>}, // 42 WriteSetPowerMode
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::Port::OPERATION_WRITE_SET_PORT_MODE, ConstantWord::Port, &creatorOf<Operations::WriteSetPortMode>}, // 43 WriteSetPortMode
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_INJECT_FAULT, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetInjectFault>}, // 44 WriteSetInjectFault
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_CLEAR_RIS, ConstantWord::ArrayController, &creatorOf<Operations::WriteClearRIS>}, // 45 WriteClearRIS
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "OPERATION_READ_BMIC_DATA", ConstantWord::Literal, &creatorOf<Operations::ReadBMICData>}, // 46 ReadBMICData
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "OPERATION_WRITE_UNDO", ConstantWord::Literal, &creatorOf<Operations::WriteUndo>}, // 47 WriteUndo
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "OPERATION_WRITE_REDO", ConstantWord::Literal, &creatorOf<Operations::WriteRedo>}, // 48 WriteRedo
    {&bindType<Schema::Port>, PortType::ATTR_VALUE_TYPE_PORT, Names::Port::OPERATION_WRITE_SET_PORT_MODE, ConstantWord::Port, &creatorOf<Operations::WriteSetPortMode>}, // 49 WriteSetPortMode
    {&bindType<Schema::ModRoot>, Root::ATTR_VALUE_TYPE_MOD_ROOT, Names::ArrayController::OPERATION_WRITE_SET_BOOT_VOLUME, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetBootVolume>}, // 50 WriteSetBootVolume
    {&bindType<Schema::ModRoot>, Root::ATTR_VALUE_TYPE_MOD_ROOT, Names::ModRoot::OPERATION_WRITE_SET_BOOT_DEVICE, ConstantWord::ModRoot, &creatorOf<Operations::WriteSetBootDevice>}, // 51 WriteSetBootDevice
    {&bindType<Schema::ModRoot>, Root::ATTR_VALUE_TYPE_MOD_ROOT, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER, ConstantWord::ArrayController, nullptr}, // 52 WriteSetEncryptionModeServer
    {&bindType<Schema::ModRoot>, Root::ATTR_VALUE_TYPE_MOD_ROOT, Names::ArrayController::OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER, ConstantWord::ArrayController, nullptr}, // 53 WriteClearEncryptionModeServer
    {&bindType<Schema::TapeDrive>, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE, Names::TapeDrive::OPERATION_WRITE_DISABLE_QBRM_MODE, ConstantWord::TapeDrive, &creatorOf<Operations::WriteDisableQBRMMode>}, // 54 WriteDisableQBRMMode
    {&bindType<Schema::TapeDrive>, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE, Names::TapeDrive::OPERATION_WRITE_ENABLE_QBRM_MODE, ConstantWord::TapeDrive, &creatorOf<Operations::WriteEnableQBRMMode>}, // 55 WriteEnableQBRMMode
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE, ConstantWord::Array, &creatorOf<Operations::WriteConfigureUnusedSpace>}, // 56 WriteConfigureUnusedSpace
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, ConstantWord::Array, &creatorOf<Operations::WriteCreateLogicalDrive>}, // 57 WriteCreateLogicalDrive
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE, ConstantWord::Array, &creatorOf<Operations::WriteCreateCachingLogicalDrive>}, // 58 WriteCreateCachingLogicalDrive
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS, ConstantWord::Array, &creatorOf<Operations::WriteRemoveArrayGaps>}, // 59 WriteRemoveArrayGaps
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES, ConstantWord::Array, &creatorOf<Operations::WriteAlignLogicalDrives>}, // 60 WriteAlignLogicalDrives
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_DELETE_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteDeleteArray>}, // 61 WriteDeleteArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, ConstantWord::PhysicalDrive, &creatorOf<Operations::WriteEraseDrive>}, // 62 WriteEraseDrive
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_EXPAND_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteExpandArray>}, // 63 WriteExpandArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_JOIN_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteJoinArray>}, // 64 WriteJoinArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE, ConstantWord::Array, &creatorOf<Operations::WriteManageSpareDrive>}, // 65 WriteManageSpareDrive
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MIRROR_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteMirrorArray>}, // 66 WriteMirrorArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_REPLACE_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteReplaceArray>}, // 67 WriteReplaceArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MOVE_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteMoveArray>}, // 68 WriteMoveArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_HEAL_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteHealArray>}, // 69 WriteHealArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_DELETE_ARRAY_DRIVE, ConstantWord::Array, &creatorOf<Operations::WriteDeleteArrayDrive>}, // 70 WriteDeleteArrayDrive
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_SHRINK_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteShrinkArray>}, // 71 WriteShrinkArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_SPLIT_ARRAY, ConstantWord::Array, &creatorOf<Operations::WriteSplitArray>}, // 72 WriteSplitArray
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteSetVolumeVisibility>}, // 73 WriteSetVolumeVisibility
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP, ConstantWord::Array, &creatorOf<Operations::WriteCreateSplitMirrorBackup>}, // 74 WriteCreateSplitMirrorBackup
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP, ConstantWord::Array, &creatorOf<Operations::WriteManageSplitMirrorBackup>}, // 75 WriteManageSplitMirrorBackup
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION, ConstantWord::Array, &creatorOf<Operations::WriteManageLogicalDriveAcceleration>}, // 76 WriteManageLogicalDriveAcceleration
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY, ConstantWord::ArrayController, nullptr}, // 77 WriteSetEncryptionRekey
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::Array::OPERATION_WRITE_MANAGE_DATA_DRIVES, ConstantWord::Array, &creatorOf<Operations::WriteManageDataDrives>}, // 78 WriteManageDataDrives
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, ConstantWord::ArrayController, nullptr}, // 79 WriteSetEncryptionEncode
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, ConstantWord::ArrayController, nullptr}, // 80 WriteSetEncryptionDisableOnUnit
    {&bindType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, ConstantWord::ArrayController, nullptr}, // 81 WriteSetEncryptionDriveOptions
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_SET_SPARE_MODE, ConstantWord::ArrayController, &creatorOf<Operations::WriteSetSpareMode>}, // 82 WriteSetSpareMode
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, ConstantWord::PhysicalDrive, &creatorOf<Operations::WriteEraseDrive>}, // 83 WriteEraseDrive
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Names::ArrayController::OPERATION_WRITE_FLUSH_DISABLE_CACHE, ConstantWord::ArrayController, &creatorOf<Operations::WriteFlushDisableCache>}, // 84 WriteFlushDisableCache
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE, ConstantWord::Array, &creatorOf<Operations::WriteCreateCachingLogicalDrive>}, // 85 WriteCreateCachingLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteDeleteLogicalDrive>}, // 86 WriteDeleteLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteEnableErasedDrive>}, // 87 WriteEnableErasedDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, ConstantWord::PhysicalDrive, &creatorOf<Operations::WriteEraseDrive>}, // 88 WriteEraseDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteExtendLogicalDrive>}, // 89 WriteExtendLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteMigrateLogicalDrive>}, // 90 WriteMigrateLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteMoveLogicalDrive>}, // 91 WriteMoveLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteReenableLogicalDrive>}, // 92 WriteReenableLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteRenumberLogicalDrive>}, // 93 WriteRenumberLogicalDrive
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteSetLogicalDriveName>}, // 94 WriteSetLogicalDriveName
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteStopDriveErase>}, // 95 WriteStopDriveErase
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteSetVolumeVisibility>}, // 96 WriteSetVolumeVisibility
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_SET_VOLUME_MIX_FLAG, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteSetVolumeMixFlag>}, // 97 WriteSetVolumeMixFlag
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS, ConstantWord::ArrayController, &creatorOf<Operations::WriteManageSSDCaching>}, // 98 WriteManageSSDCaching
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_DELETE_SSD_CACHING, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteDeleteSSDCaching>}, // 99 WriteDeleteSSDCaching
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY, ConstantWord::ArrayController, nullptr}, // 100 WriteSetEncryptionRekey
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, ConstantWord::ArrayController, nullptr}, // 101 WriteSetEncryptionEncode
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, ConstantWord::ArrayController, nullptr}, // 102 WriteSetEncryptionDisableOnUnit
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE, ConstantWord::ArrayController, nullptr}, // 103 WriteSetEncryptionCryptoErase
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, ConstantWord::ArrayController, nullptr}, // 104 WriteSetEncryptionDriveOptions
    {&bindType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION, ConstantWord::LogicalDrive, nullptr}, // 105 WriteSetEncryptionVolatileKey
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION, ConstantWord::LogicalDrive, nullptr}, // 106 WriteSetEncryptionVolatileKey
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, ConstantWord::ArrayController, nullptr}, // 107 WriteSetEncryptionDriveOptions
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_CLEAR_RIS, ConstantWord::ArrayController, &creatorOf<Operations::WriteClearRIS>}, // 108 WriteClearRIS
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC, ConstantWord::ArrayController, &creatorOf<Operations::WriteClearControllerConfigBMIC>}, // 109 WriteClearControllerConfigBMIC
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteEnableErasedDrive>}, // 110 WriteEnableErasedDrive
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, ConstantWord::PhysicalDrive, &creatorOf<Operations::WriteEraseDrive>}, // 111 WriteEraseDrive
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE, ConstantWord::LogicalDrive, &creatorOf<Operations::WriteStopDriveErase>}, // 112 WriteStopDriveErase
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::PhysicalDrive::OPERATION_WRITE_MODIFY_RIS, ConstantWord::PhysicalDrive, &creatorOf<Operations::WriteModifyRIS>}, // 113 WriteModifyRIS
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY, ConstantWord::ArrayController, nullptr}, // 114 WriteSetEncryptionRekey
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, ConstantWord::ArrayController, nullptr}, // 115 WriteSetEncryptionEncode
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Names::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, ConstantWord::ArrayController, nullptr}, // 116 WriteSetEncryptionDisableOnUnit
    {&bindType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, Names::SEP::OPERATION_READ_SEP_CONFIGURATION_MODE, ConstantWord::SEP, &creatorOf<Operations::ReadSEPConfigurationMode>}, // 117 ReadSEPConfigurationMode
    {&bindType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, Names::SEP::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE, ConstantWord::SEP, &creatorOf<Operations::WriteSetSEPConfigurationMode>}, // 118 WriteSetSEPConfigurationMode
    {&bindType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, Names::SEP::OPERATION_READ_SEP_ZONING, ConstantWord::SEP, &creatorOf<Operations::ReadSEPZoning>}, // 119 ReadSEPZoning
    {&bindType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP, Names::SEP::OPERATION_WRITE_SET_SEP_ZONING, ConstantWord::SEP, &creatorOf<Operations::WriteSetSEPZoning>}, // 120 WriteSetSEPZoning
};

} // namespace

const RegistrationRow* registrationRows() { return Rows; }

std::size_t registrationRowCount() { return std::size(Rows); }

} // namespace ConfigMod
} // namespace Interface
