/*
 * Checks whether an array can be split into a primary and a backup, offers the mirror choices for
 * it, and starts the split. The filter runs a chain of tests on the array and its logical drives
 * and, when it holds an operation, also asks that operation's capability for a reason to refuse.
 * The visit draws one timestamp and hands over to the inherited split, and markBackup later writes
 * that timestamp into a logical drive's record. The timestamp therefore has to be set before the
 * split begins.
 */
#include "operations/config/arrays/mirrors/WriteCreateSplitMirrorBackup.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/arrays/SplitMirrorRecord.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/filters/SplitMirrorFilters.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;

// Serves both pFilterImpl, which passes the operation, and guardImpl, which passes null and so
// leaves out the capability test at the end of the chain.
class WriteCreateSplitMirrorBackupFilter : public Core::Filter {
public:
    explicit WriteCreateSplitMirrorBackupFilter(const WriteCreateSplitMirrorBackup* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const DevicePtr controller = arrayControllerFinder(device);
        // Declared outside the loop over the drives, so the same two flags go into raidLevelTest
        // for each drive and are not reset between them.
        bool twoWay = false;
        bool threeWay = false;
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice())
            .apply(FilterIsNotCaching())
            .apply(FilterControllerStatus())
            .apply(FilterMirrorBackupAndRollbackSupported())
            .step([&](Core::FilterReturn& result) { WriteSplitArray::arrayStatusTest(*device, result); })
            .step([&](Core::FilterReturn& result) { WriteSplitArray::logicalDriveRoomTest(device, result); })
            // Each drive's status, its volatile keys, then its RAID level: a
            // drive with volatile keys is refused for those whatever its level.
            .step([&](Core::FilterReturn& result) {
                for (const auto& drive : logicalDriveFinder(device)) {
                    // Stops at the first refused drive, so its reason is the one reported.
                    if (!result)
                        break;
                    WriteSplitArray::logicalDriveStatusTest(*drive, result);
                    if (result)
                        WriteSplitArray::volatileKeysTest(*drive, result);
                    if (result)
                        WriteSplitArray::raidLevelTest(*drive, twoWay, threeWay, result);
                }
            })
            .apply(FilterEncryptionCheckControllerLockout(), controller)
            // Without an operation the mirror layout is left to the caller: the
            // split checks the named drives against it itself.
            .step([&](Core::FilterReturn& result) {
                if (m_operation == nullptr)
                    return;
                // The operation is held as const, so the const capabilityOf is asked here and not
                // getCapabilityPtr.
                const CapabilityPtr capability = m_operation->capabilityOf(device);
                if (capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
                    result = capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON").c_str();
            });
        return chain.result();
    }

private:
    // Not owned and possibly null; the operation must outlive a filter that holds it.
    const WriteCreateSplitMirrorBackup* m_operation;
};

} // namespace

std::string WriteCreateSplitMirrorBackup::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP;
}

Core::FilterReturn WriteCreateSplitMirrorBackup::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    return WriteCreateSplitMirrorBackupFilter(nullptr).applyImpl(device);
}

Common::shared_ptr<Core::Filter> WriteCreateSplitMirrorBackup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteCreateSplitMirrorBackupFilter(this));
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return capabilityOf(device);
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::capabilityOf(Common::shared_ptr<Core::Device> device) const
{
    // The attribute is added when addMirrorChoices reports failure, and its presence is what the
    // filter looks for to refuse the array.
    CapabilityPtr capability(new Core::Capability());
    if (!addMirrorChoices(device, capability))
        capability->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON",
                                            "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH"));
    return capability;
}

Core::OperationReturn WriteCreateSplitMirrorBackup::visit(Schema::Array& array)
{
    // Kept in a member because markBackup takes it from there; drawn once per visit, so the
    // volumes of one split carry the same time.
    m_timestamp = 0;
    Schema::LogicalDrive::GenerateBackupTimestamp(m_timestamp);
    return splitArray(array, true, true);
}

bool WriteCreateSplitMirrorBackup::markBackup(Common::WireBytes& record, unsigned short units) const
{
    // Tested before the first write, so a record whose drive map does not fit is returned
    // unchanged.
    if (!dataDriveMapField().fitsIn(record, units))
        return false;
    // Stores the same drives that were just read, so the membership of the volume stays as it was.
    dataDriveMapField().store(record, units, dataDriveMapField().read(record, units));
    // The bit is added with OR to keep the other properties: if BackupVolume were 0x01, a property
    // byte of 0x04 would become 0x05.
    record.set8(Field::LogicalDriveProperty,
                static_cast<uint8_t>(record.u8(Field::LogicalDriveProperty) | Record::BackupVolume));
    record.setLe32(Field::BackupTimestamp, m_timestamp);
    return true;
}

} // namespace Operations
