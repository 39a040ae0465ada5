// Splits a mirrored array (RAID 1, 10, 1ZDQ or 10ZDQ) into a primary and a
// backup. For each logical drive of the array the controller is sent the
// join/split command (BMIC 5Eh) with the logical drive's configuration
// rewritten: the named drives stay with the source logical drive, which
// loses one mirror level, and a free logical-drive number is named for the
// backup the controller builds from the drives not named. On request the
// backup is hidden from the host: its new configuration is read, stamped
// and written back.
#pragma once

#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/logical/Array.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {

class WriteSplitArray : public Schema::VisitorArray,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSplitArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The drives that stay with the primary: one absolute
    // "ATTR_NAME_UNIQUE_ID" per drive, exactly all but one drive of each
    // mirror group the capability offers; "ATTR_NAME_HIDE_BACKUP_VOLUME" =
    // "ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE" hides the backup. Nothing is
    // written before the selection and the free numbers are checked.
    Core::OperationReturn visit(Schema::Array& array) override;
    // One class per mirror group of the array's data drives and the hide
    // choice, or the reason
    // "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH" when
    // the groups cannot be worked out.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks, without the capability it asks for.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;

    // The unique identifier of the physical drive numbered `number` (its
    // "ATTR_NAME_DEVICE_NUMBER") below `start`; empty without one.
    static std::string GetUniqueIDForPhysicalDrive(Common::shared_ptr<Core::Device> start, unsigned short number);

    // What the array and its controller must show before a split is
    // offered, shared by the split operations: the array's status, room
    // for a backup of each logical drive, and logical drives that are all
    // healthy two-way or all healthy three-way mirrors.
    static void arrayStatusTest(const Core::Device& array, Core::FilterReturn& result);
    static void logicalDriveRoomTest(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result);
    // A logical drive's status, then its RAID level (a drive without one
    // passes); the two steps are also run apart, where other tests come
    // between them.
    static void mirrorLevelTest(const Core::Device& logicalDrive, bool& twoWay, bool& threeWay,
                                Core::FilterReturn& result);
    static void logicalDriveStatusTest(const Core::Device& logicalDrive, Core::FilterReturn& result);
    static void raidLevelTest(const Core::Device& logicalDrive, bool& twoWay, bool& threeWay,
                              Core::FilterReturn& result);
    static void volatileKeysTest(const Core::Device& logicalDrive, Core::FilterReturn& result);

protected:
    // Adds the array's mirror-group classes to `root`; false, with nothing
    // added, when the array has no logical drives or data drives, a pair
    // info read fails or the logical drives group the drives differently.
    static bool addMirrorChoices(const Common::shared_ptr<Core::Device>& array,
                                 const Common::shared_ptr<Core::Capability>& root);

    // The split of every logical drive of the array with the named drives.
    // `hide` sets the hidden flag in each request; with `rewriteBackup`
    // each backup's new configuration is read, edited by markBackup,
    // stamped and written back.
    Core::OperationReturn splitArray(Schema::Array& array, bool hide, bool rewriteBackup);
    // The backup's own changes to its configuration before it is stamped;
    // false when the record cannot carry them.
    virtual bool markBackup(Common::WireBytes& record, unsigned short maxPhysicalUnits) const;
};

} // namespace Operations
