#include "operations/config/arrays/mirrors/MirrorThroughTemporaryDrive.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/arrays/SplitMirrorRecord.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstddef>
#include <cstdint>

namespace Operations {

namespace {

namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;
namespace Status = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Config = Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>;

namespace Layout = StructureLayouts::LogicalDriveConfigLayout;
constexpr std::size_t ScratchPad = Layout::at("bScratchPad");
constexpr std::size_t ScratchPadBytes = Layout::field("bScratchPad").size;
// From the configuration module's major version to the drive's alignment.
constexpr std::size_t VersionBytes = Layout::field("bLogicalDriveAlignment").end() - Layout::at("bConfigModMajorVer");
constexpr std::size_t ParamTableBytes = Layout::field("logicalDriveParamTable").size;

// The configuration of logical drive `number` as the controller holds it
// now; false with the failure in `result` when the sense fails.
bool sense(BMICDevice& transport, unsigned short number, Config& config, Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(number);
    command.NoCache(true);
    if (!WholeRecord::sense(command, transport, result) || !result)
        return false;
    config = Config(command.payload.bytes(), command.payload.size());
    return true;
}

bool copyBytes(const Common::WireBytes& from, Common::WireBytes& to, std::size_t offset, std::size_t count)
{
    if (!from.has(offset, count) || !to.has(offset, count))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        to.set8(offset + i, from.u8(offset + i));
    return true;
}

// The temporary drive's record, built on its sensed one: a hidden RAID 0
// on the new drives at the source's place and of its size.
bool buildTemporary(const DevicePtr& controller, Core::Device& logicalDrive, unsigned short temporary,
                    const PhysicalDriveMap& newDrives, unsigned long long blockSize, unsigned short units,
                    const Config& source, Config& config)
{
    const Common::WireBytes from(const_cast<Config&>(source).bytes(), source.size());
    Common::WireBytes fields(config.bytes(), config.size());
    if (!dataDriveMapField().fitsIn(fields, units) || !fields.has(Field::DriveTypeMixFlag, 1) ||
        !from.has(Field::DriveTypeMixFlag, 1))
        return false;
    fields.set8(Field::DataDistributionMode, 2);
    fields.setLe16(Field::CPCPort, 2);
    fields.set8(Field::ParityShiftFactor, 4);
    fields.set8(Field::ParityDistributionMode, 0);
    fields.set8(Field::DriveTypeMixFlag, 0);
    fields.setLe32(Field::Signature, Schema::LogicalDrive::GenerateSignature(temporary));
    if (controller->hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT"))
        fields.setLe16(Field::PhysicalDrives, Common::toWord(controller->getValueFor("ATTR_NAME_PHYSICAL_DRIVE_COUNT")));
    fields.setLe16(Field::BlockSize, static_cast<uint16_t>(blockSize));
    fields.setLe16(Field::FaultToleranceMode, Record::NoFaultTolerance);
    fields.setLe16(Field::Distribution, from.le16(Field::Distribution));
    dataDriveMapField().store(fields, units, newDrives);
    fields.setLe16(Field::AssignedDrives, static_cast<uint16_t>(newDrives.count()));
    if (!Schema::LogicalDrive::SetDataOffset(logicalDrive, config,
                                             Common::toQWord(logicalDrive.getValueFor("ATTR_NAME_DATA_OFFSET"))))
        return false;
    fields.setLe16(Field::OS, from.le16(Field::OS));
    fields.setLe64(Field::BigBlocksInLogicalDrive, from.le64(Field::BigBlocksInLogicalDrive));
    if (!copyBytes(from, fields, Field::ParamTable, ParamTableBytes) ||
        !copyBytes(from, fields, Field::ConfigModMajorVersion, VersionBytes) ||
        !copyBytes(from, fields, ScratchPad, ScratchPadBytes))
        return false;
    fields.set8(Field::BIOSDisableFlag, static_cast<uint8_t>(fields.u8(Field::BIOSDisableFlag) | Record::Hidden));
    return true;
}

// The source's record asking the controller to take the temporary drive
// as its mirror over all the drives.
bool buildJoin(unsigned short temporary, const PhysicalDriveMap& combined, unsigned short units, Config& config)
{
    Common::WireBytes fields(config.bytes(), config.size());
    if (!dataDriveMapField().fitsIn(fields, units) || !fields.has(Record::OtherVolumeDriveNumber, 2))
        return false;
    fields.setLe16(Field::FaultToleranceMode, Record::Mirror);
    fields.setLe16(Record::OtherVolumeDriveNumber, temporary);
    dataDriveMapField().store(fields, units, combined);
    fields.setLe16(Field::AssignedDrives, static_cast<uint16_t>(combined.count()));
    fields.set8(Record::BreakUpFlags, Record::Remirror);
    fields.setLe32(Field::OtherVolumeSignature, 0);
    return true;
}

// After a failed join: the temporary number holds no drive again. What
// the undo answers is not the operation's answer.
void undoTemporary(BMICDevice& transport, unsigned short temporary)
{
    Core::OperationReturn undo;
    Config config;
    if (!sense(transport, temporary, config, undo))
        return;
    Common::WireBytes fields(config.bytes(), config.size());
    fields.setLe16(Field::AssignedDrives, 0);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(temporary, config.bytes(), config.size());
    DeviceCommandReturn::executeCommand(set, transport, undo);
}

} // namespace

void mirrorThroughTemporaryDrive(const Common::shared_ptr<Core::Device>& controller, Schema::Array& array,
                                 const PhysicalDriveMap& newDrives, unsigned long long blockSize,
                                 const Core::DeviceList& logicalDrives, Core::OperationReturn& result)
{
    BMICDevice& transport = array;
    const unsigned short units = array.maxPhysicalUnits();
    LogicalDriveMap used = Schema::emptyLogicalDriveMap(array.maxLogicalUnits());
    for (const DevicePtr& device : Schema::devicesDown(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
        if (const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get()))
            used.set(drive->logicalDriveNumber());
    uint64_t temporary = 0;
    while (temporary < used.size() && used.isSet(temporary))
        ++temporary;
    // With every number taken there is no temporary drive to define.
    if (temporary >= used.size() || temporary > 0xFFFF) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    const auto number = static_cast<unsigned short>(temporary);
    PhysicalDriveMap combined = array.dataDriveList();
    combined.orIn(newDrives);

    for (const DevicePtr& device : logicalDrives) {
        if (!result)
            break;
        const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
        if (logicalDrive == nullptr)
            continue;
        const unsigned short sourceNumber = logicalDrive->logicalDriveNumber();
        Config source, config;
        if (!sense(transport, sourceNumber, source, result) || !sense(transport, number, config, result))
            break;
        const Common::WireBytes held(config.bytes(), config.size());
        if (held.le16(Field::AssignedDrives) != 0) {
            // The temporary number is in use on the controller.
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        if (!buildTemporary(controller, *device, number, newDrives, blockSize, units, source, config) ||
            !buildJoin(number, combined, units, source)) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, config.bytes(), config.size());
        if (!DeviceCommandReturn::executeCommand(set, transport, result) || !result)
            break;
        SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> join(sourceNumber, source.bytes(), source.size());
        if (!DeviceCommandReturn::executeCommand(join, transport, result) || !result) {
            undoTemporary(transport, number);
            break;
        }
    }
}

} // namespace Operations
