#include "operations/config/logical/WriteCreateLogicalDrive.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/operations/OperationFailure.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/creation/ArrayConfigurationVocabulary.h"
#include "operations/config/module/CommandManager.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/HistoryReplay.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionLogin.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/search/SortPredicate.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "common/bytes/WireBytes.h"

#include <memory>

namespace Operations {

namespace {

namespace F = Schema::LogicalDriveConfigField;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* CreatedDriveNumbers = Interface::ConfigMod::ArrayConfiguration::ATTR_NAME_CREATED_DRIVE_NUMBERS;
constexpr const char* PlaintextArgument = "ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME";
constexpr const char* PlaintextTrue = "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE";
constexpr std::size_t IdentifyConfiguredLogicalDrives = StructureLayouts::IdentifyControllerLayout::at("bConfiguredLogicalDrives");
constexpr std::size_t IdentifyExtendedLogicalUnitCount = StructureLayouts::IdentifyControllerLayout::at("wExtendedLogicalUnitCount");
constexpr uint8_t HiddenBit = 0x02;

Common::WireBytes fieldsOf(WriteCreateLogicalDrive::Record& record)
{
    return Common::WireBytes(record.bytes(), record.size());
}

void orInto(Common::WireBytes& fields, std::size_t offset, uint8_t bits)
{
    fields.set8(offset, static_cast<uint8_t>(fields.u8(offset) | bits));
}

// The array's map at the placed length: a shorter map padded with zeros,
// a longer one cut.
PhysicalDriveMap placedMap(const PhysicalDriveMap& map, unsigned short units)
{
    PhysicalDriveMap placed(LogicalDriveMapField::length(units));
    for (std::size_t i = 0; i < placed.byteCount() && i < map.byteCount(); ++i)
        placed.setByteAt(i, map.byteAt(i));
    return placed;
}

// The safe full-stripe stripe size of a caching RAID 5 drive; the sensed
// value when the array has fewer than two data drives, where the rule
// would double without end.
uint16_t safeFullStripe(const Core::Device& controller, const Schema::Array& array, uint16_t sensed)
{
    const unsigned short m = Common::toWord(controller.getValueFor("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE"));
    const unsigned int c = m > 65 ? 32 : m / 2;
    const unsigned long long drives = array.dataDriveList().byteCount() == 0 ? 65536 : array.dataDriveList().count();
    if (drives < 2)
        return sensed;
    const unsigned int p = static_cast<unsigned int>(std::min<unsigned long long>(drives - 1, 65535));
    if (c < 8 * p)
        return 16;
    unsigned int s = 16;
    while (c >= p * s)
        s *= 2;
    return static_cast<uint16_t>(2 * s);
}

// Deletes the drive `number` written by this creation: its configuration
// sent again with no assigned drives, under a return of its own so that the
// failure that called for it does not stop it. The record is the one the
// controller reads back, or the one written when that read fails.
void takeBack(Schema::Array& array, unsigned short number, const WriteCreateLogicalDrive::Record& written)
{
    BMICDevice& arrayTransport = array;
    Core::OperationReturn rollback;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    const bool sensed = WholeRecord::sense(sense, arrayTransport, rollback);
    WriteCreateLogicalDrive::Record cleared = sensed ? WriteCreateLogicalDrive::Record(sense.payload.bytes(),
                                                                                      sense.payload.size())
                                                     : written;
    fieldsOf(cleared).setLe16(F::AssignedDrives, 0);
    rollback = Core::OperationReturn();
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, cleared.bytes(), cleared.size());
    DeviceCommandReturn::executeCommand(set, arrayTransport, rollback);
    array.RemoveLogicalDriveNumber(number);
}

} // namespace

std::string WriteCreateLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteCreateLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterCreateLogicalDrive>());
}

Core::OperationReturn WriteCreateLogicalDrive::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> arrayPtr = array.getDevicePtr();
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(arrayPtr);
    Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(arrayPtr);
    auto* arrayController = dynamic_cast<Schema::ArrayController*>(controller.get());
    if (arrayController == nullptr) {
        result = Core::failure();
        return result;
    }
    Encryption encryption(controller);

    const unsigned short sensedBlockSize = Common::toWord(array.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    const unsigned short blockSize = sensedBlockSize == 0 ? 512 : sensedBlockSize;

    // The password is taken out of the argument list at once, overwritten
    // where it was held, so that no later dump of the arguments shows it;
    // the one copy kept for the login is wiped after it.
    std::string password;
    const bool passwordGiven = EncryptionLogin::takePassword(*this, password);

    const bool plaintext = hasArgumentAndIs(PlaintextArgument, PlaintextTrue);
    bool loggedInHere = false;
    if (controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE") &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                      "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE") &&
        plaintext && !(encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired()) && passwordGiven) {
        const bool user = hasArgument("ATTR_NAME_ENCRYPTION_MYROLE") &&
                          !hasArgumentAndIs("ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO");
        EncryptionLogin::loginWith(encryption, user ? Encryption::USER : Encryption::CRYPTO_OFFICER, password,
                                   loggedInHere, result);
    }
    wipeSecret(password);
    if (plaintext && encryption.IsLoggedIn() && !encryption.CheckTimeoutNotExpired())
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
    // The right to return a volume to plaintext is asked of the controller
    // here too, not only by the capability, before anything is written.
    if (result && plaintext && !encryption.CanDo(Encryption::CAN_SET_REKEY))
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVILEGE");

    std::unique_ptr<WriteCreateLogicalDrive> history(new WriteCreateLogicalDrive());
    std::vector<unsigned short> standing;
    if (result)
        createVolumes(array, storage, controller, encryption, blockSize, plaintext, result, *history, standing);

    if (loggedInHere)
        encryption.Logout();
    const bool undoable = !hasArgumentAndIs("ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_TRUE") && storage;
    const std::string historyKey = storage ? storage->getValueFor(ATTR_NAME_UNIQUE_ID) : std::string();
    if (result && undoable)
        ConfigMod::CommandManager.AddCommand(historyKey, history.release());
    else if (!result && !standing.empty())
        reportStanding(array, *controller, historyKey, undoable, standing, result);
    return result;
}

void WriteCreateLogicalDrive::reportStanding(const Core::Device& array, const Core::Device& controller,
                                             const std::string& historyKey, bool undoable,
                                             const std::vector<unsigned short>& standing,
                                             Core::OperationReturn& result) const
{
    std::string numbers;
    for (unsigned short number : standing) {
        numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
        if (!undoable)
            continue;
        std::unique_ptr<WriteCreateLogicalDrive> entry(new WriteCreateLogicalDrive());
        recordHistory(*entry, array, controller, number);
        ConfigMod::CommandManager.AddCommand(historyKey, entry.release());
    }
    result.Receive(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", std::to_string(standing.back())));
    result.Receive(Core::Attribute(CreatedDriveNumbers, numbers));
}

void WriteCreateLogicalDrive::recordHistory(WriteCreateLogicalDrive& history, const Core::Device& array,
                                            const Core::Device& controller, unsigned short number) const
{
    history.m_controllerId = controller.getValueFor(ATTR_NAME_UNIQUE_ID);
    history.m_redoControllerId = history.m_controllerId;
    history.m_logicalDriveNumber = number;
    history.m_arrayId = array.getValueFor(ATTR_NAME_UNIQUE_ID);
    // An argument that was not given is not recorded either: the creation
    // done again then takes the same default as this one.
    history.m_volumeVisible = getArgValue("ATTR_NAME_VOLUME_VISIBLE");
    history.m_raidLevel = getArgValue("ATTR_NAME_RAID");
    history.m_stripeSize = m_bCachingLogicalDrive ? "ATTR_VALUE_STRIPE_SIZE_128" : getArgValue("ATTR_NAME_STRIPE_SIZE");
    history.m_sectors = m_bCachingLogicalDrive ? "32" : getArgValue("ATTR_NAME_SECTORS");
    history.m_useableBlocks = getArgValue("ATTR_NAME_USEABLE_BLOCKS");
    history.m_arrayAccelerator = getArgValue("ATTR_NAME_ARRAY_ACCELERATOR");
}

bool WriteCreateLogicalDrive::Undo()
{
    const HistoryReplay::DevicePtr controller = HistoryReplay::uniqueDevice(m_controllerId);
    return controller && HistoryReplay::remove(controller, m_logicalDriveNumber);
}

bool WriteCreateLogicalDrive::Redo()
{
    const HistoryReplay::DevicePtr controller = HistoryReplay::uniqueDevice(m_redoControllerId);
    const HistoryReplay::Geometry geometry{m_volumeVisible, m_raidLevel,     m_stripeSize,
                                           m_sectors,       m_useableBlocks, m_arrayAccelerator};
    return controller && HistoryReplay::create(HistoryReplay::firstBelow(controller, m_arrayId), geometry,
                                               m_logicalDriveNumber);
}

std::string WriteCreateLogicalDrive::ToString() { return "Create Logical Drive " + std::to_string(m_logicalDriveNumber); }

void WriteCreateLogicalDrive::AddVolume(Schema::Array& array, LogicalDriveMap& created)
{
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(array.pParent());
    auto* os = dynamic_cast<ConcreteSCSIDevice*>(storage.get());
    if (os == nullptr)
        return;
    LogicalDeviceIterator devices(*os);
    for (uint64_t n = 0; n < created.size(); ++n) {
        if (!created.isSet(n))
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        const auto shown = devices.findInternal(number);
        if (shown == devices.localLogicalDevices.end())
            continue;
        const Common::shared_ptr<Core::Device> drive(new Schema::LogicalDrive(number, shown->second));
        if (array.receive(drive))
            drive->Reenumerate(Core::Device::ReenumeratePredicate());
        array.AddLogicalDriveNumber(number);
        array.Refresh();
    }
    for (auto child = array.beginChild(); child != array.endChild(); ++child)
        if (*child && (*child)->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"))
            (*child)->Refresh();
    if (const Common::shared_ptr<Core::Device> parent = array.pParent())
        parent->Refresh();
}

bool WriteCreateLogicalDrive::bindCache(Schema::Array& array, const Common::shared_ptr<Core::Device>& controller,
                                        unsigned short number, const Record& written,
                                        bool cacheOperationsUnsupported, Core::OperationReturn& result)
{
    unsigned short primary = m_wPrimaryLun;
    if (m_bPrimaryLunFromArgument) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_UNIQUE_ID, getArgValue("ATTR_NAME_PRIMARY_LUN_TO_CACHE")));
        const Common::shared_ptr<Core::Device> data = finder.find(Core::DeviceFinder::DOWN);
        if (!data || !data->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE") ||
            !data->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA") ||
            data->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN")) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_INVALID");
            return false;
        }
        primary = Common::toWord(data->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    }
    if (cacheOperationsUnsupported)
        return true;
    std::string unused;
    if (SetupCaching(array, primary, number, unused, result))
        return true;
    result = Core::failure();
    // The cache drive cannot stand alone: it is taken back.
    takeBack(array, number, written);
    return false;
}

void WriteCreateLogicalDrive::createVolumes(Schema::Array& array, const Common::shared_ptr<Core::Device>& storage,
                                            Common::shared_ptr<Core::Device>& controller, Encryption& encryption,
                                            unsigned short blockSize, bool plaintext, Core::OperationReturn& result,
                                            WriteCreateLogicalDrive& history, std::vector<unsigned short>& standing)
{
    BMICDevice& arrayTransport = array;
    BMICDevice& controllerTransport = *dynamic_cast<Schema::ArrayController*>(controller.get());
    auto* arrayController = dynamic_cast<Schema::ArrayController*>(controller.get());

    // Number and template.
    DeviceList existing = logicalDriveFinder(controller);
    Common::sort(existing.begin(), existing.end(), Core::SortPredicate<unsigned int>("ATTR_NAME_DRIVE_NUMBER", 0));
    Common::list<unsigned short> firstNumber;
    GetUnusedLogicalDriveNumbers(existing, firstNumber, 1);
    unsigned short number = firstNumber.front();

    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, arrayTransport, result))
        return;
    // A short record cannot be filled field by field: refuse it before
    // anything is written.
    if (!WholeRecord::arrived(sense)) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
        return;
    }
    Record record(sense.payload.bytes(), sense.payload.size());
    Common::WireBytes fields = fieldsOf(record);
    if (fields.le16(F::AssignedDrives) != 0) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_NO_DRIVES");
        return;
    }

    // Filling the record.
    fields.set8(F::DataDistributionMode, 2);
    fields.setLe16(F::CPCPort, 2);
    fields.set8(F::ParityShiftFactor, 4);
    fields.set8(F::ParityDistributionMode, 0);
    fields.set8(F::DriveTypeMixFlag, 0);
    const uint8_t biosFlags = fields.u8(F::BIOSDisableFlag);
    if (m_bCachingLogicalDrive || hasArgumentAndIs("ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_FALSE"))
        fields.set8(F::BIOSDisableFlag, static_cast<uint8_t>(biosFlags | HiddenBit));
    else if (hasArgumentAndIs("ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_TRUE"))
        fields.set8(F::BIOSDisableFlag, static_cast<uint8_t>(biosFlags & ~HiddenBit));
    if (storage && storage->hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT"))
        fields.setLe16(F::PhysicalDrives, Common::toWord(storage->getValueFor("ATTR_NAME_PHYSICAL_DRIVE_COUNT")));
    fields.setLe16(F::BlockSize, blockSize);

    const std::string raid = getArgValue("ATTR_NAME_RAID");
    if (!m_bCachingLogicalDrive) {
        fields.setLe16(F::Distribution, Common::toWord(getArgValue("ATTR_NAME_STRIPE_SIZE")));
    } else if (raid == "ATTR_VALUE_RAID_0" || raid == "ATTR_VALUE_RAID_1" || raid == "ATTR_VALUE_RAID_10" ||
               raid == "ATTR_VALUE_RAID_1ZDQ") {
        fields.setLe16(F::Distribution, 128);
    } else if (raid == "ATTR_VALUE_RAID_5") {
        fields.setLe16(F::Distribution, safeFullStripe(*controller, array, fields.le16(F::Distribution)));
    }

    std::string raidText;
    if (!SetupRaidLevel(array, record, raidText)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_PARITY_GROUP_COUNT",
                                             result);
        return;
    }
    SetupAdvancedParity(record, raidText);
    SetupParityInitializationMethod(array, record, raidText);

    if (array.logicalDriveMap().count() == 0 && !IsSpareSupportedForRAIDLevel(controller, record) &&
        array.hasAssociation("ASSOCIATION_SPARE_DRIVE")) {
        const auto spares = array.getAssociation("ASSOCIATION_SPARE_DRIVE");
        for (auto it = spares->beginDevice(); it != spares->endDevice(); ++it)
            if (*it)
                (*it)->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"));
        PhysicalDriveMap none(array.spareDriveList().byteCount());
        array.SpareDriveListIs(none);
        array.clear(spares);
    }

    // The maps go where the controller's template says; a position that
    // lies outside the record refuses the creation before any Set.
    const unsigned short units = arrayTransport.maxPhysicalUnits();
    const bool spares = IsSpareSupportedForRAIDLevel(controller, record);
    if (!dataDriveMapField().fitsIn(fields, units) || (spares && !spareDriveMapField().fitsIn(fields, units))) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
        return;
    }
    dataDriveMapField().store(fields, units, placedMap(array.dataDriveList(), units));
    if (arrayController->extendedDrivemapSupport())
        fields.setLe16(F::OffsetToExtendedPhysicalDriveOrderList, 0);
    fields.setLe16(F::AssignedDrives, static_cast<uint16_t>(array.dataDriveList().count()));
    if (spares) {
        spareDriveMapField().store(fields, units, placedMap(array.spareDriveList(), units));
        if (controller->hasAttributeAndIs("ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE"))
            orInto(fields, F::MoreUnitFlags, static_cast<uint8_t>(array.spareType() & 1));
    }

    const unsigned long long nextOffset = Common::toQWord(array.getValueFor("ATTR_NAME_NEXT_DATA_OFFSET"));
    const unsigned int alignment = Common::toDWord(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE"));
    const unsigned int quotient = alignment / blockSize;
    unsigned char log2 = 0;
    if (nextOffset != 0 && quotient > 1)
        for (unsigned int q = quotient; q > 1; q >>= 1)
            ++log2;
    fields.set8(F::LogicalDriveAlignment, log2);
    if (!Schema::LogicalDrive::SetDataOffset(array, record, nextOffset)) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
        return;
    }

    unsigned short existingCount = 0;
    bool firstOnController = false;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (DeviceCommandReturn::executeCommand(identify, controllerTransport, result)) {
        Common::WireBytes identity(identify.payload.bytes(), identify.payload.size());
        existingCount = identity.u8(IdentifyConfiguredLogicalDrives);
        if (existingCount == 0xFF)
            existingCount = identity.le16(IdentifyExtendedLogicalUnitCount);
        firstOnController = existingCount == 0;
    }
    if (!result)
        return;

    unsigned short volumes = 1;
    std::string reason;
    const unsigned long long maxSize = GetMaxSize(array, controller, raidText);
    const bool sized = SetupVolumeSize(record, controller, volumes, existingCount, maxSize, reason);
    if (m_bCachingLogicalDrive)
        orInto(fields, F::LogicalDriveProperty, 4);
    if (!sized) {
        if (reason == InvalidSectors)
            DeviceCommandReturn::ArgumentProblem(InvalidSectors, "ATTR_NAME_SECTORS", result);
        else
            result = Core::failure(reason.c_str());
        return;
    }
    if (IsIOBypassDefaultForCurrentConfig(array.getDevicePtr(), controller))
        orInto(fields, F::MoreUnitFlags, 8);
    Common::list<unsigned short> numbers;
    if (volumes > 1) {
        GetUnusedLogicalDriveNumbers(existing, numbers, volumes);
        number = numbers.front();
        numbers.pop_front();
        if (IsRPIEnabled(record) &&
            !controller->hasAttributeAndIs("ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE"))
            fields.set8(F::ParityInitializationFlags, 0);
    }
    bool opoDefault = false;
    if (IsOPOSupported(array, controller, opoDefault)) {
        uint8_t b = fields.u8(F::ParityInitializationFlags);
        if (opoDefault)
            b |= 2;
        if (hasArgument("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED"))
            b = hasArgumentAndIs("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED",
                                 "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE")
                    ? static_cast<uint8_t>(b | 2)
                    : static_cast<uint8_t>(b & ~2);
        fields.set8(F::ParityInitializationFlags, b);
    }

    const bool cacheOperationsUnsupported = controller->hasAttributeAndIs(
        "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE");

    // Creating the volumes.
    LogicalDriveMap created(array.logicalDriveMap().byteCount());
    for (unsigned short volume = 0; volume < volumes && result; ++volume) {
        fields.setLe32(F::Signature, Schema::LogicalDrive::GenerateSignature(number));
        if (!Schema::LogicalDrive::Stamp(controller, arrayTransport, record)) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
            break;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, record.bytes(), record.size());
        if (!DeviceCommandReturn::executeCommand(set, arrayTransport, result)) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
            break;
        }
        created.set(number);
        if (plaintext)
            encryption.SetVolumeToPlainText(number, result);
        if (!cacheOperationsUnsupported)
            SetupControllerCache(array, number, result);
        SetupLogicalDriveName(array, number, result);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> reread(number);
        if (!DeviceCommandReturn::executeCommand(reread, arrayTransport, result) || !result) {
            result = Core::failure();
            // The drive is on the controller but the creation fails, with no
            // number to name it and nothing to undo: it is taken back, as a
            // caching drive is when its binding fails.
            takeBack(array, number, record);
            break;
        }
        standing.push_back(number);
        const Record written(reread.payload.bytes(), reread.payload.size());
        if (!IsRPIEnabled(record) && !m_bCachingLogicalDrive)
            Schema::LogicalDrive::SetMBRSignatureIfZero(arrayTransport, number, false, written);
        if (volume + 1 < volumes) {
            number = numbers.front();
            numbers.pop_front();
            unsigned long long offset = 0;
            unsigned long long blocksPerDrive = 0;
            Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(array, written, offset, blocksPerDrive);
            offset += blocksPerDrive;
            if (!AlignLogicalDriveOffset(array, offset, blocksPerDrive, alignment) ||
                !Schema::LogicalDrive::SetDataOffset(array, record, offset)) {
                result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ALL_VOLUMES_CREATED");
                break;
            }
        }
    }
    if (!result)
        return;
    if (m_bCachingLogicalDrive && !bindCache(array, controller, number, record, cacheOperationsUnsupported, result)) {
        // The caching drive was taken back.
        standing.pop_back();
        return;
    }

    // Finishing.
    recordHistory(history, array, *controller, number);
    result.Receive(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", std::to_string(number)));
    // A controller's first logical drive starts from the controller's
    // defaults; with predictive spare rebuild the defaults are written
    // before the tree is read again.
    if (firstOnController && storage) {
        if (storage->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED")) {
            storage->Refresh();
            WriteDeleteLogicalDrive::ResetDefaults(storage, false);
            storage->Reenumerate(LogicalReenumeratePredicate());
        } else {
            storage->Reenumerate(LogicalReenumeratePredicate());
            WriteDeleteLogicalDrive::ResetDefaults(storage, false);
        }
    }
    if (BusRescanSwitches::isBusScanAllowed() &&
        (!firstOnController || !BusRescanSwitches::isDiscoveryBusScanAllowed())) {
        if (auto* scsi = dynamic_cast<SCSIDevice*>(storage.get()))
            scsi->rescanScsiBus();
    }
    if (!firstOnController && hasArgumentAndIs("ATTR_NAME_AUTO_REENUMERATE", "YES"))
        AddVolume(array, created);
    if (controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        ClearPdrivesFromBootVolumeList(controller, array, number);
}

} // namespace Operations
