/*
 * Builds the arrays of a controller in a working list and hands them over only when every command
 * has succeeded. Sensing comes first: each logical drive becomes an entry that is merged into the
 * first listed one sharing a data drive with it, and an index remembers which entry it ended in.
 * Arrays without logical drives are added next, then the index is used to attach device handles,
 * and last the entries are numbered and given to the controller. The index holds list iterators,
 * so no entry may be erased or moved between sensing and the handle step.
 */
#include "operations/discovery/logical/DiscoverArray.h"

#include "common/containers/Map.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/logical/BareArrays.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/devices/DeviceIterators.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Operations {

namespace Controller = Interface::StorageMod::ArrayController;
using Common::WireBytes;

namespace {

using ArrayList = Common::list<_ArrayInfo>;
using LogicalDriveIndex = Common::map<unsigned short, ArrayList::iterator>;

// The bytes of a drive map that hold a drive, with their places: an array
// holds a few drives of a map sized for the controller's largest, so a
// test against many maps looks at these bytes only.
class HeldBytes {
public:
    // Only nonzero bytes are kept, each with its position: a map of bytes 0x05, 0x00, 0x10 becomes
    // the pairs (0, 0x05) and (2, 0x10). A map without drives leaves the list empty and therefore
    // shares a drive with nothing.
    explicit HeldBytes(const DriveMap& map)
    {
        for (uint64_t i = 0; i < map.byteCount(); ++i)
            if (const uint8_t byte = map.byteAt(i))
                m_bytes.emplace_back(i, byte);
    }
    // Some drive of these in `other`, over the bytes both hold (a byte
    // beyond a map reads 0).
    bool shareADriveWith(const DriveMap& other) const
    {
        // One common bit is enough: a held 0x05 meets 0x04 in the other map, but not 0x02.
        for (const auto& held : m_bytes)
            if ((other.byteAt(held.first) & held.second) != 0)
                return true;
        return false;
    }

private:
    std::vector<std::pair<uint64_t, uint8_t>> m_bytes;
};

// A map of this controller's size holding the drives of `drives`.
PhysicalDriveMap sizedCopy(const DriveMap& drives, unsigned short maxPhysicalUnits)
{
    PhysicalDriveMap map = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    map.assign(drives);
    return map;
}

// The default maps of the structure have fixed sizes. All six are replaced here by maps sized from
// the controller's limits, so entries that are later merged or subtracted from one another have
// matching sizes. The spare type stays dedicated and accelerated I/O stays off until the caller
// sets them.
_ArrayInfo emptyInfo(unsigned short maxLogicalUnits, unsigned short maxPhysicalUnits)
{
    _ArrayInfo info;
    info.logicalDrives = Schema::emptyLogicalDriveMap(maxLogicalUnits);
    info.dataDrives = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    info.transientDataDrives = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    info.spareDrives = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    info.activeSpares = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    info.failedDrives = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    return info;
}

// A queued initialization counts just like a running one.
bool inRapidParityInitialization(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status)
{
    const std::string state = Schema::LogicalDrive::volumeStatus(status);
    return state == Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS ||
           state == Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED;
}

// Clears the sensed configuration's drive assignment and writes it back,
// at its sensed length; the result stays in `result`. A configuration that
// arrived in part is not written back: the discovery goes on without the
// clear, the drive still left out of every array.
void clearDriveAssignment(BMICDevice& bmic, unsigned short number, const ConfigurationSense& configuration,
                          Core::OperationReturn& result)
{
    if (!WholeRecord::arrived(configuration))
        return;
    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& sensed = configuration.payload;
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> clear(number, sensed.bytes(), sensed.size());
    // Only this field of the outgoing payload is changed; the rest of the configuration goes back
    // as it was sensed. Zero is also the value by which senseLogicalDrives recognises a logical
    // drive without drives.
    Common::WireBytes(clear.payload.bytes(), clear.payload.size()).setLe16(ConfigurationField::AssignedDrives, 0);
    DeviceCommandReturn::executeCommand(clear, bmic, result);
}

// The drives of the logical drive's original configuration that its
// current one no longer uses; none without an original configuration or
// when its sense fails (the failure stays in `result`).
PhysicalDriveMap originalOnlyDrives(BMICDevice& bmic, unsigned short number, const Common::WireBytes& config,
                                    const PhysicalDriveMap& current, const EnumerationSenses& senses,
                                    Core::OperationReturn& result)
{
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    // Without the flag no second sense is sent, so the usual logical drive costs no extra command
    // here.
    if ((config.u8(ConfigurationField::ConfigurationFlags) & ConfigurationField::OriginalConfiguration) == 0)
        return Schema::emptyPhysicalDriveMap(maxPhysical);
    OriginalConfigurationSense original(number);
    if (!senses.execute<SenseOriginalLogicalDriveConfigurationTrait>(original, bmic, number, result))
        return Schema::emptyPhysicalDriveMap(maxPhysical);
    PhysicalDriveMap drives = AnswerMap::DataDrives.read(answerOf(original), maxPhysical);
    // With original drives 1, 2, 3 and current drives 3, 4 this leaves 1 and 2. Drives used by
    // other logical drives may still be among them; visit removes those once all are known.
    drives.subtract(current);
    return drives;
}

// Senses logical drives 0, 1, ... until the configured count is found, the
// unit limit is reached or a command fails; groups them into `arrays`.
void senseLogicalDrives(Core::Device& controller, BMICDevice& bmic, const Common::WireBytes& identify, ArrayList& arrays,
                        LogicalDriveIndex& index, PhysicalDriveMap& allData, PhysicalDriveMap& allSpares,
                        const EnumerationSenses& senses, Core::OperationReturn& result)
{
    const unsigned short maxLogical = bmic.maxLogicalUnits();
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    const bool rpiSupported = controller.hasAttributeAndIs(
        Controller::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
        Controller::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE);
    // Two flags are needed because the attribute has three states: true, false and absent. When it
    // is absent both are false, and the callback below skips the drive without writing to it.
    const bool rpiUnsupported = controller.hasAttributeAndIs(
        Controller::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
        Controller::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_FALSE);
    const bool ioBypass =
        controller.hasAttributeAndIs(Controller::ATTR_NAME_IO_BYPASS_SUPPORTED, Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);

    scanLogicalDrives(bmic, identify, result,
                      [&](unsigned short number, ConfigurationSense& configuration, StatusSense& status) {
                          const Common::WireBytes config = answerOf(configuration);
                          const Common::WireBytes state = answerOf(status);
                          // This test comes before the one for assigned drives, since such a
                          // logical drive can still have drives assigned and would otherwise form
                          // an array.
                          if (inRapidParityInitialization(status.payload) && !rpiSupported) {
                              if (rpiUnsupported)
                                  clearDriveAssignment(bmic, number, configuration, result);
                              return false;
                          }
                          if (config.le16(ConfigurationField::AssignedDrives) == 0)
                              return false;

                          _ArrayInfo info = emptyInfo(maxLogical, maxPhysical);
                          info.dataDrives = AnswerMap::DataDrives.read(config, maxPhysical);
                          info.spareDrives = AnswerMap::SpareDrives.read(config, maxPhysical);
                          info.activeSpares = AnswerMap::ActiveSpares.read(state, maxPhysical);
                          info.failedDrives = AnswerMap::FailedDrives.read(state, maxPhysical);
                          // These two totals run over all logical drives that reach this point.
                          // They must be complete before visit subtracts them from the transient
                          // drives, so they cannot be applied here.
                          allData.orIn(info.dataDrives);
                          allSpares.orIn(info.spareDrives);
                          allSpares.orIn(info.activeSpares);
                          info.transientDataDrives = originalOnlyDrives(bmic, number, config, info.dataDrives, senses, result);
                          const unsigned char flags = config.u8(ConfigurationField::MoreUnitFlags);
                          // The roaming flag counts only when the logical drive has spares;
                          // otherwise the type stays dedicated.
                          if (info.spareDrives.count() != 0 && (flags & ConfigurationField::RoamingSpares) != 0)
                              info.spareType = Schema::Array::ROAMING_SPARES;
                          info.acceleratedIO = ioBypass && (flags & ConfigurationField::AcceleratedIO) != 0;
                          info.logicalDrives.set(number);
                          // Logical drives that share an array get the same entry here. If 0 and 2
                          // overlap and 1 stands alone, 0 and 2 point to the first entry and 1 to
                          // the second.
                          index[number] = AddArrayInfoToList(info, arrays, false);
                          return true;
                      },
                      senses);
}

// The arrays below the controller, stale ones included, that hold no
// logical drive and are not marked deleted keep their place after the
// arrays formed from logical drives.
void carryOverBareArrays(Core::Device& controller, unsigned short maxLogical, unsigned short maxPhysical,
                         ArrayList& arrays)
{
    for (const Schema::Array* array : bareArraysBelow(controller.getDevicePtr(), true)) {
        _ArrayInfo info = emptyInfo(maxLogical, maxPhysical);
        info.dataDrives = sizedCopy(array->dataDriveList(), maxPhysical);
        info.spareDrives = sizedCopy(array->spareDriveList(), maxPhysical);
        // An array without spares is reset to dedicated, the same rule that sensed logical drives
        // follow.
        info.spareType = info.spareDrives.count() == 0 ? Schema::Array::DEDICATED_SPARES : array->spareType();
        info.acceleratedIO = array->isAcceleratedIOMode();
        // Keeping separate means that a bare array on drives 4 and 5 is dropped when a listed
        // entry already uses drive 5, and that entry is left unchanged. One without data drives
        // overlaps nothing and is appended.
        AddArrayInfoToList(info, arrays, true);
    }
}

} // namespace

ArrayList::iterator AddArrayInfoToList(const _ArrayInfo& info, ArrayList& list, const bool& keepSeparate)
{
    const HeldBytes drives(info.dataDrives);
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (!drives.shareADriveWith(entry->dataDrives))
            continue;
        if (keepSeparate)
            return entry;
        // The details are left out of the merge because visit fills them only after all grouping
        // is done.
        entry->logicalDrives.orIn(info.logicalDrives);
        entry->dataDrives.orIn(info.dataDrives);
        entry->transientDataDrives.orIn(info.transientDataDrives);
        entry->spareDrives.orIn(info.spareDrives);
        entry->activeSpares.orIn(info.activeSpares);
        entry->failedDrives.orIn(info.failedDrives);
        // Roaming wins: one logical drive with roaming spares makes the whole array roaming,
        // whatever the order of merging.
        if (info.spareType == Schema::Array::ROAMING_SPARES)
            entry->spareType = Schema::Array::ROAMING_SPARES;
        // Accelerated I/O works the other way round and survives only while every merged logical
        // drive has it.
        entry->acceleratedIO = entry->acceleratedIO && info.acceleratedIO;
        return entry;
    }
    list.push_back(info);
    auto last = list.end();
    return --last;
}

// The controller status is checked first and its refusal is returned as it is; the HBA mode check
// decides only when that one passes.
Core::FilterReturn DiscoverArrayFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    const Core::FilterReturn status = FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
    if (!status)
        return status;
    return FilterControllerStatusHBAMode().applyImpl(device);
}

Common::shared_ptr<Core::Filter> DiscoverArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverArrayFilter());
}

// The one controller object serves as tree device, BMIC device and SCSI device of the overload
// that does the work.
Core::OperationReturn DiscoverArray::visit(Schema::ArrayController& controller)
{
    return visit(controller, controller, controller);
}

Core::OperationReturn DiscoverArray::visit(Core::Device& controller, ConcreteBMICDevice& bmic,
                                           ConcreteSCSIDevice& scsi)
{
    Core::OperationReturn result;
    const unsigned short maxLogical = bmic.maxLogicalUnits();
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    PhysicalDriveMap allData = Schema::emptyPhysicalDriveMap(maxPhysical);
    PhysicalDriveMap allSpares = Schema::emptyPhysicalDriveMap(maxPhysical);
    ArrayList arrays;
    LogicalDriveIndex index;

    const EnumerationSenses senses(*this, &controller);
    IdentifySense identify;
    if (senses.execute<IdentifyControllerTrait>(identify, bmic, 0, result))
        senseLogicalDrives(controller, bmic, answerOf(identify), arrays, index, allData, allSpares, senses, result);
    // Covers a failed identify as well as a failure left in the result by the sensing. It has to
    // stand before the first hand-over, so that the controller never receives a partial set of
    // arrays.
    if (!result)
        return result;

    // Runs after sensing so that arrays formed from logical drives take precedence over bare ones
    // on the same drives and get the lower numbers.
    carryOverBareArrays(controller, maxLogical, maxPhysical, arrays);

    LogicalDeviceIterator devices(scsi);
    // The index is ordered by logical drive number, so the details of each array are in ascending
    // order. Carried-over arrays are not in it and keep empty details.
    for (auto& entry : index) {
        auto device = devices.findInternal(entry.first);
        Schema::Array::LogicalDriveDetails details;
        // A logical drive without a matching operating-system device is still recorded, with an
        // empty handle.
        details.handle = device == devices.localLogicalDevices.end() ? std::string() : device->second;
        details.number = entry.first;
        entry.second->details.push_back(details);
    }

    unsigned short number = 0;
    for (_ArrayInfo& info : arrays) {
        // A drive is transient only if no logical drive uses it now. If one logical drive moved
        // from drives 1 and 2 to 3 and 4 while another holds 2 as data drive or spare, only 1
        // remains.
        info.transientDataDrives.subtract(allData);
        info.transientDataDrives.subtract(allSpares);
        controller.receive(Common::shared_ptr<Core::Device>(new Schema::Array(
            number, info.logicalDrives, info.dataDrives, info.transientDataDrives, info.spareDrives,
            info.activeSpares, info.failedDrives, info.details, info.spareType, info.acceleratedIO)));
        ++number;
    }
    return result;
}

} // namespace Operations
