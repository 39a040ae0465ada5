// The controller cache of a new logical drive and the binding of a new SSD
// caching drive to the data drive it caches. Both rewrite the controller's
// cache configuration status: read whole, its cache-disabled map changed
// (in place or at the extended offset the status holds, and only where
// that place lies wholly inside the status), and written back whole.
#include "operations/config/logical/WriteCreateLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/operations/OperationFailure.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/caching/WriteManageArrayAccelerator.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

using Common::WireBytes;

// The cache configuration status.
constexpr uint32_t PermanentlyDisabledBit = 0x04;

// 33,554,432 blocks, which is 16 GiB at 512 bytes a block. A size of exactly this value is
// accepted.
constexpr unsigned long long SmallestCacheDrive = 0x2000000; // blocks
constexpr unsigned int MostLogicalUnitCommands = 64;

constexpr const char* ArgumentInvalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";

// A sensed status with its map placed: false when the map or a field this
// code changes lies outside it.
struct CacheStatus {
    // Copies the sensed payload, so that changes are made in this object's own buffer and the
    // sense command stays as it was read. Members are initialised in the order of their
    // declaration, so bytes must stay declared before view, which is built on its data.
    CacheStatus(const SenseControllerCommand<SenseControllerCacheConfigStatusTrait>& sense, unsigned short units)
        : bytes(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size()), view(bytes.data(), bytes.size()),
          units(units)
    {
        // placeIn also sets mapOffset, on which currentMap depends. The map methods must therefore
        // be used only after placed has been found true.
        placed = WriteManageArrayAccelerator::CacheDisabledMap.placeIn(view, units, mapOffset) &&
                 view.has(StructureLayouts::CacheConfigStatusLayout::wTotalMemorySize, 2) && view.has(StructureLayouts::CacheConfigStatusLayout::dwCacheFlags, 4);
    }
    // The map the status holds now.
    LogicalDriveMap currentMap() const
    {
        LogicalDriveMap map = LogicalDriveDriveMapTemplate2::emptyFor(units);
        for (uint64_t i = 0; i < map.byteCount(); ++i)
            map.setByteAt(i, view.u8(mapOffset + i));
        return map;
    }
    // The map to change: the current one while the cache is not off for
    // every drive, else every bit set.
    LogicalDriveMap startingMap() const
    {
        // With the flag set the cache is off for every drive whatever the map says, so the stored
        // bits are not used. Starting from all ones, clearing one bit turns the cache on for that
        // drive alone; starting from the old map could also turn it on for others.
        if (view.u8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag) == 0)
            return currentMap();
        LogicalDriveMap map = LogicalDriveDriveMapTemplate2::emptyFor(units);
        for (uint64_t i = 0; i < map.byteCount(); ++i)
            map.setByteAt(i, 0xFF);
        return map;
    }
    // Writes the map with the disable flag that goes with it: set when the
    // cache is off for every drive.
    void store(const LogicalDriveMap& map)
    {
        // Flag and map are written together so that they cannot contradict each other. With 64
        // units, 63 set bits give 0 and only 64 give 1.
        view.set8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag, map.count() == map.size() ? 1 : 0);
        WriteManageArrayAccelerator::CacheDisabledMap.write(view, units, map);
    }
    // Sends the whole buffer back, so fields that nobody changed return to the controller with the
    // values they were read with.
    bool send(BMICDevice& transport, Core::OperationReturn& result)
    {
        SetControllerCommand<SetControllerCacheConfigStatusTrait> set(bytes.data(), bytes.size());
        return DeviceCommandReturn::executeCommand(set, transport, result);
    }

    // Must not be resized after construction, because view works on this buffer and send()
    // transmits it.
    std::vector<uint8_t> bytes;
    Common::WireBytes view;
    unsigned short units;
    // Begins as the in-place offset; placeIn may replace it with the extended one.
    std::size_t mapOffset = StructureLayouts::CacheConfigStatusLayout::dwCacheDisabledMap;
    bool placed = false;
};

struct ValueCode {
    const char* value;
    unsigned int code;
};

constexpr ValueCode Algorithms[] = {
    {"ATTR_VALUE_CACHE_ALGORITHM_HASHING", SetSSDCacheConfigCreate::HASHING},
    {"ATTR_VALUE_CACHE_ALGORITHM_HASHING2", SetSSDCacheConfigCreate::HASHING2},
    {"ATTR_VALUE_CACHE_ALGORITHM_REGIONAL", SetSSDCacheConfigCreate::REGIONAL},
    {"ATTR_VALUE_CACHE_ALGORITHM_SIMPLE", SetSSDCacheConfigCreate::SIMPLE},
};
constexpr ValueCode LineSizes[] = {
    {"ATTR_VALUE_CACHE_LINE_SIZE_32", 32},   {"ATTR_VALUE_CACHE_LINE_SIZE_64", 64},
    {"ATTR_VALUE_CACHE_LINE_SIZE_128", 128}, {"ATTR_VALUE_CACHE_LINE_SIZE_256", 256},
    {"ATTR_VALUE_CACHE_LINE_SIZE_512", 512},
};
// SetupCaching falls back on code 2, write-through, when no policy is given.
constexpr ValueCode WritePolicies[] = {
    {"ATTR_VALUE_CACHE_WRITE_POLICY_READONLY", 1},
    {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH", 2},
    {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", 3},
};

// Looks for an exact match. On a miss, code is left untouched, so a caller can put its default
// there beforehand and still have it afterwards.
template <std::size_t N>
bool codeOf(const ValueCode (&table)[N], const std::string& value, unsigned int& code)
{
    for (const ValueCode& row : table)
        if (value == row.value) {
            code = row.code;
            return true;
        }
    return false;
}

} // namespace

// Decides whether the new drive uses the controller cache. Without either argument the answer is
// no. The array accelerator argument overrides the logical drive one, and any value other than the
// disabled one counts as yes.
bool WriteCreateLogicalDrive::controllerCacheChoice() const
{
    bool on = false;
    if (hasArgument("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"))
        on = hasArgumentAndIs("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE");
    // A caching drive enters this branch even without the argument, so that an earlier yes is
    // turned into a no.
    if (hasArgument("ATTR_NAME_ARRAY_ACCELERATOR") || m_bCachingLogicalDrive)
        on = !m_bCachingLogicalDrive &&
             getArgValue("ATTR_NAME_ARRAY_ACCELERATOR") != "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
    return on;
}

// Reads the status, changes the bit of the new drive and writes the status back. A failed read or
// a map that does not fit ends the method before anything is sent.
void WriteCreateLogicalDrive::SetupControllerCache(Schema::Array& array, unsigned short number,
                                                   Core::OperationReturn& result)
{
    const bool on = controllerCacheChoice();
    BMICDevice& transport = array;
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return;
    CacheStatus status(sense, transport.maxLogicalUnits());
    if (!status.placed) {
        result = Core::failure();
        return;
    }
    if ((status.view.le32(StructureLayouts::CacheConfigStatusLayout::dwCacheFlags) & PermanentlyDisabledBit) != 0) {
        // The cache can never serve a drive: the map names the new one alone
        // and the disable flag stays as it is.
        LogicalDriveMap map = LogicalDriveDriveMapTemplate2::emptyFor(status.units);
        map.setTo(number, true);
        WriteManageArrayAccelerator::CacheDisabledMap.write(status.view, status.units, map);
    } else {
        LogicalDriveMap map = status.startingMap();
        // A set bit means the cache is off for that drive, hence the negation. If the cache was
        // off everywhere and this drive wants it, all other bits stay set and store() clears the
        // flag; if it does not want it, the flag stays set.
        map.setTo(number, !on);
        status.store(map);
    }
    status.send(transport, result);
}

// Works in three stages: it builds the create record and checks the arguments, then turns the
// controller cache on for the primary drive, then sends the binding. An argument problem returns
// false before any command has gone out.
bool WriteCreateLogicalDrive::SetupCaching(Schema::Array& array, unsigned short primary, unsigned short cacheDrive,
                                           std::string&, Core::OperationReturn& result)
{
    const Common::shared_ptr<Core::Device> arrayPtr = array.getDevicePtr();
    // The limits below are this controller's, whichever controller filled
    // the table last.
    UpdateCachingInfo(arrayPtr);
    // Zero filled, so a field without a default or an argument, such as the command counts, is
    // sent as 0.
    std::vector<uint8_t> record(StructureLayouts::LuCacheCreateLayout::RecordBytes, 0);
    Common::WireBytes create(record.data(), record.size());
    create.set8(StructureLayouts::LuCacheCreateLayout::WarmDepth, 3);
    create.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, 2);
    create.setLe32(StructureLayouts::LuCacheCreateLayout::CacheLineSizeBlocks, 128);

    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(arrayPtr);
    const bool versionOne = controller && controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "1");
    // If no controller is found, versionOne is false and HASHING2 is the default.
    unsigned int algorithm = versionOne ? SetSSDCacheConfigCreate::HASHING : SetSSDCacheConfigCreate::HASHING2;
    create.setLe16(StructureLayouts::LuCacheCreateLayout::PrimaryLun, primary);

    // An unknown name leaves the version's default in algorithm and records a problem. The checks
    // go on from there, and the test of result further down stops the method.
    if (hasArgument("ATTR_NAME_CACHE_ALGORITHM") &&
        !codeOf(Algorithms, getArgValue("ATTR_NAME_CACHE_ALGORITHM"), algorithm))
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_CACHE_ALGORITHM", result);
    create.set8(StructureLayouts::LuCacheCreateLayout::CachingAlgorithm, static_cast<uint8_t>(algorithm));
    const auto chosen = static_cast<SetSSDCacheConfigCreate::eCachingAlgorithm>(algorithm);

    if (hasArgument("ATTR_NAME_CACHE_LINE_SIZE")) {
        unsigned int lineSize = 128;
        if (!codeOf(LineSizes, getArgValue("ATTR_NAME_CACHE_LINE_SIZE"), lineSize)) {
            lineSize = 128;
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_CACHE_LINE_SIZE", result);
        }
        create.setLe32(StructureLayouts::LuCacheCreateLayout::CacheLineSizeBlocks, lineSize);
        if (lineSize > TembraLinesByAlgorithm(chosen))
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_CACHE_LINE_SIZE", result);
    }
    if (hasArgument("ATTR_NAME_CACHE_WRITE_POLICY")) {
        unsigned int policy = 2;
        if (!codeOf(WritePolicies, getArgValue("ATTR_NAME_CACHE_WRITE_POLICY"), policy))
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_CACHE_WRITE_POLICY", result);
        create.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, static_cast<uint8_t>(policy));
    }
    // Counts are read wide so that a large number is refused rather than
    // wrapped into range.
    const struct {
        const char* name;
        std::size_t field;
    } counts[] = {{"ATTR_NAME_MAX_LU_WRITE_COMMANDS", StructureLayouts::LuCacheCreateLayout::MaxWriteCommands},
                  {"ATTR_NAME_MAX_LU_READ_COMMANDS", StructureLayouts::LuCacheCreateLayout::MaxReadCommands}};
    for (const auto& count : counts) {
        if (!hasArgument(count.name))
            continue;
        // 300 cast straight to a byte would become 44 and pass the limit. Read wide, it is
        // refused; 64 is the largest count accepted.
        const unsigned long long value = Common::toQWord(getArgValue(count.name));
        if (value > MostLogicalUnitCommands)
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, count.name, result);
        else
            create.set8(count.field, static_cast<uint8_t>(value));
    }
    const unsigned long long size = Common::toQWord(getArgValue("ATTR_NAME_USEABLE_BLOCKS"));
    // The size limit follows the caching version of the controller, not the algorithm argument.
    const auto sizeAlgorithm = versionOne ? SetSSDCacheConfigCreate::HASHING : SetSSDCacheConfigCreate::HASHING2;
    if (size > TembraVolumeSizeBlocks(sizeAlgorithm) || size < SmallestCacheDrive)
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_USEABLE_BLOCKS", result);
    // The one gate for all the argument checks above; what follows searches the tree and then
    // changes the controller.
    if (!result)
        return false;

    // The binding command is sent to the data drive itself, so its device is looked up by drive
    // number across the whole storage system.
    Common::shared_ptr<Core::Device> primaryDrive;
    if (const Common::shared_ptr<Core::Device> storage = storageSystemFinder(arrayPtr)) {
        Core::DeviceFinder finder(storage);
        finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", std::to_string(primary)));
        primaryDrive = finder.find(Core::DeviceFinder::DOWN);
    }
    // A cast of null gives null, so a drive that was not found and one that cannot take these
    // commands are both reported as a bad primary argument.
    auto* primaryTransport = dynamic_cast<BMICDevice*>(primaryDrive.get());
    if (primaryTransport == nullptr) {
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, "ATTR_NAME_PRIMARY_LUN_TO_CACHE", result);
        return false;
    }

    BMICDevice& transport = array;
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (WholeRecord::sense(sense, transport, result)) {
        CacheStatus status(sense, transport.maxLogicalUnits());
        if (!status.placed) {
            result = Core::failure();
            return false;
        }
        LogicalDriveMap map = status.startingMap();
        // A cleared bit turns the cache on for the primary drive. As at least this bit is now
        // clear, store() writes a disable flag of 0.
        map.setTo(primary, false);
        status.store(map);
        // All of the cache memory goes to writes: with a total of 1024, the read size becomes 0
        // and the write size 1024.
        status.view.setLe16(StructureLayouts::CacheConfigStatusLayout::wReadCacheSize, 0);
        status.view.setLe16(StructureLayouts::CacheConfigStatusLayout::wWriteCacheSize, status.view.le16(StructureLayouts::CacheConfigStatusLayout::wTotalMemorySize));
        status.send(transport, result);
    }
    // Reads the status again to see what the controller holds after the write. If it still reports
    // the cache as disabled, the flag alone is cleared and the rest goes back as read.
    if (WholeRecord::sense(sense, transport, result)) {
        CacheStatus status(sense, transport.maxLogicalUnits());
        if (status.view.u8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag) != 0) {
            status.view.set8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag, 0);
            status.send(transport, result);
        }
    }
    // The record names the primary drive, while the cache drive number is handed over separately.
    // The command goes through the primary drive's transport, not through the array used for the
    // cache status.
    SetSSDCacheConfigCreate bind(cacheDrive, record.data());
    DeviceCommandReturn::executeCommand(bind, *primaryTransport, result);
    return static_cast<bool>(result);
}

} // namespace Operations
