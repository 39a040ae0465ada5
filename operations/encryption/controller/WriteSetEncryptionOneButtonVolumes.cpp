// The logical drives a one-button setup may encrypt in place, and their
// encoding with the crypto-officer login the setup left.
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/encryption/arguments/OneButtonSetupVocabulary.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

namespace {

namespace Args = Interface::ConfigMod::Encryption;
namespace Ret = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr unsigned char EncryptionEnabled = 0x01; // bit 0 of bEncryptionFlags

// Arrays whose logical drives are not encrypted in place.
constexpr const char* ExcludedArrayTypes[] = {
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY",
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP",
    "ATTR_VALUE_ARRAY_TYPE_CACHE",
};
constexpr const char* BusyArrayStates[] = {
    "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE",
    "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE",
};

template <std::size_t N>
bool isOneOf(const Core::Device& device, const char* name, const char* const (&values)[N])
{
    for (const char* value : values)
        if (device.hasAttributeAndIs(name, value))
            return true;
    return false;
}

bool eligible(const DevicePtr& drive)
{
    if (!drive->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_OK") ||
        drive->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"))
        return false;
    const Common::list<DevicePtr> arrays = arrayFinderUp(drive);
    if (arrays.empty() || !arrays.front())
        return false;
    const DevicePtr& array = arrays.front();
    return !isOneOf(*array, "ATTR_NAME_ARRAY_TYPE", ExcludedArrayTypes) &&
           !isOneOf(*array, StatusName, BusyArrayStates) && FilterTransformationCapable().applyImpl(array) &&
           FilterArrayTransformationCapable().applyImpl(array);
}

// Only a logical drive with a drive number of decimal digits is addressed:
// any other would read as logical drive 0.
bool driveNumberOf(const Core::Device& drive, unsigned short& number)
{
    if (!drive.hasAttribute(DriveNumber))
        return false;
    const std::string text = drive.getValueFor(DriveNumber);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5 ||
        std::stoul(text) > 0xFFFF)
        return false;
    number = Common::toWord(text);
    return true;
}

} // namespace

Common::list<DevicePtr> WriteSetEncryptionOneButtonSetup::createVolumeList(DevicePtr device)
{
    Common::list<DevicePtr> volumes;
    if (!device || !FilterControllerStatus().applyImpl(device))
        return volumes;
    for (const DevicePtr& drive : logicalDriveFinder(device))
        if (drive && eligible(drive))
            volumes.push_back(drive);
    return volumes;
}

void WriteSetEncryptionOneButtonSetup::encodeData(Schema::ArrayController& controller, std::string encode,
                                                  Core::OperationReturn& result)
{
    if (encode == Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE)
        return;
    if (encode != Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Args::ATTR_NAME_ENCRYPTION_ENCODE_DATA, result);
        return;
    }
    Encryption encryption(controller);
    BMICDevice& transport = controller;
    for (const DevicePtr& drive : createVolumeList(controller.getDevicePtr())) {
        if (!result)
            break;
        unsigned short number = 0;
        if (!driveNumberOf(*drive, number))
            continue;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
        if (!DeviceCommandReturn::executeCommand(status, transport, result))
            break;
        // A short answer does not tell whether the drive is encrypted.
        if (status.payload.size() <= StructureLayouts::LogicalDriveStatusLayout::EncryptionFlags) {
            result = Core::OperationReturn(Ret::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        const Common::WireBytes bytes(status.payload.bytes(), status.payload.size());
        if ((bytes.u8(StructureLayouts::LogicalDriveStatusLayout::EncryptionFlags) & EncryptionEnabled) == 0)
            encryption.EncodeUnit(Encryption::LOGICAL_DRIVE, number, true, result);
    }
}

} // namespace Operations
