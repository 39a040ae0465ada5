// A logical drive's read and write cache. On a firmware-API controller the
// two settings become one cache-parameter record, or a release of the
// drive's cache; on a framework-family controller only drives that take
// part in SSD caching change their cache, through the SSD-caching
// operation of the drive's own framework device (the configuration module
// offers it for logical drives).
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveContainer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"

namespace {

// Passed together with __LINE__ to the call frames as the source position of a call.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
constexpr const char* SsdCachingOperation = "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS";
constexpr const char* CachingAssociation = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* CacheLun = "ATTR_NAME_CACHE_LUN";
constexpr const char* CacheLunValue = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";
constexpr const char* PrimaryLunValue = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";

// The cache words of the command layer beside the model's modes: 0 not
// supported, 1 off, 2 on, 3 on while protected, 4 unchanged, 5 drop the
// cached data.
constexpr int LD_CACHE_DISABLED = LD_CACHE_OFF;
constexpr int LD_CACHE_ENABLED = LD_CACHE_ON;
constexpr int LD_CACHE_WHEN_PROTECTED = LD_CACHE_ON_PROTECTED;
constexpr int LD_CACHE_NO_CHANGE = 4;
constexpr int LD_CACHE_CLEAR = 5;

// The read and write flags go into separate words of the cache record, so ReadCacheOn and
// WriteCacheWhenProtected can share the value 0x1 without clashing.
constexpr uint32_t ReadCacheOn = 0x1;
constexpr uint32_t WriteCacheOn = 0x2;
constexpr uint32_t WriteCacheWhenProtected = 0x1;

// Releases the drive's cached data; true when that was done (result 0).
bool releaseCache(FsaCallScope& call, FSA_HANDLE handle, const QorLogicalDriveInfo* info)
{
    // The call needs somewhere to put this output, but nothing here uses it.
    uint32_t released = 0;
    const tag_FSA_CONTAINER container = containerOf(info);
    return call.check(__LINE__, "FsaReleaseContainerCache(x,x,x)",
                      FsaReleaseContainerCache(handle, &container, &released));
}

// The cache drive of the SSD-caching pair that `drive` belongs to is RAID 0.
bool cacheDriveIsRaid0(const Common::shared_ptr<Core::Device>& controller,
                       const Common::shared_ptr<Core::Device>& drive)
{
    // Without a controller device there is no tree to search, and the answer is "not RAID 0",
    // which lets the caller go on.
    if (!controller)
        return false;
    // The search runs down from the controller for a logical drive that is marked as the cache LUN
    // and carries the same cache LUN value as `drive`; that shared value is what ties the pair
    // together. `drive` must have the attribute, which setCache checks first. No match also counts
    // as not RAID 0.
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    finder.AddAttribute(Core::Attribute(CachingAssociation, CacheLunValue));
    finder.AddAttribute(Core::Attribute(CacheLun, drive->getValueFor(CacheLun)));
    Common::shared_ptr<Core::Device> cache = finder.find(Core::DeviceFinder::DOWN);
    return cache && cache->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
}

} // namespace

// Returns the setting held in the model. setCache reads this field to fill in an unchanged read
// word but does not write it, so a change made there does not show here at once.
EnumLogicalDriveCacheMode QorBasicLogicalDrive::getReadCacheMode() const
{
    return readCacheSetting;
}

const char* QorBasicLogicalDrive::getName() const
{
    return logicalName;
}

// Exactly one cache request at most goes out on the firmware-API side: either a release or one
// record holding both settings. The framework side knows a single write policy instead, so both
// arguments are folded into that one attribute.
Ret QorBasicLogicalDrive::setCache(EnumLogicalDriveCacheMode readCacheSettingIN,
                                   EnumLogicalDriveCacheMode writeCacheSettingIN)
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::setCache()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            // The handle is opened before the arguments are checked, so when both are at fault the
            // failure to open is what ends the call.
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
            // With both settings unchanged the record would only repeat what the model already
            // holds, so the request is refused.
            if (readCacheSettingIN == LD_CACHE_NO_CHANGE && writeCacheSettingIN == LD_CACHE_NO_CHANGE) {
                call.badParameter(__LINE__, "Both read/write cache settings set to LD_CACHE_NO_CHANGE", 0);
                return;
            }
            // The unsigned cast turns a negative value into a very large one, so this one
            // comparison rejects values on both sides of the range 0 to 5.
            if (static_cast<uint32_t>(readCacheSettingIN) > LD_CACHE_CLEAR) {
                call.badParameter(__LINE__, "Unknown value passed for readCacheSettingIN", 0);
                return;
            }
            // Word 0 is for reading and word 1 for writing. Both start at 0, which means off, so
            // LD_CACHE_DISABLED needs no case of its own and ends in the default branch.
            uint32_t record[2] = {0, 0};
            switch (static_cast<int>(readCacheSettingIN)) {
            case LD_CACHE_NOT_SUPPORTED:
                call.badParameter(__LINE__, "LD_CACHE_NOT_SUPPORTED invalid", 0);
                return;
            case LD_CACHE_WHEN_PROTECTED:
                call.badParameter(__LINE__, "LD_CACHE_WHEN_PROTECTED is not supported for read", 0);
                return;
            // A release ends the call here: no parameter record is sent and the write setting is
            // not looked at.
            case LD_CACHE_CLEAR:
                releaseCache(call, handle, description);
                return;
            case LD_CACHE_ENABLED: record[0] = ReadCacheOn; break;
            // The record always carries both words, so an unchanged setting has to be filled in
            // from the model. A stored setting other than LD_CACHE_ENABLED gives 0.
            case LD_CACHE_NO_CHANGE: record[0] = readCacheSetting == LD_CACHE_ENABLED ? ReadCacheOn : 0; break;
            default: break;
            }
            if (static_cast<uint32_t>(writeCacheSettingIN) > LD_CACHE_CLEAR) {
                call.badParameter(__LINE__, "Unknown value passed for writeCacheSettingIN", 0);
                return;
            }
            switch (static_cast<int>(writeCacheSettingIN)) {
            case LD_CACHE_NOT_SUPPORTED:
                call.badParameter(__LINE__, "LD_CACHE_NOT_SUPPORTED invalid", 0);
                return;
            case LD_CACHE_CLEAR:
                releaseCache(call, handle, description);
                return;
            case LD_CACHE_ENABLED: record[1] = WriteCacheOn; break;
            case LD_CACHE_WHEN_PROTECTED: record[1] = WriteCacheWhenProtected; break;
            case LD_CACHE_NO_CHANGE:
                // Writing has two non-zero forms, so the stored mode is mapped back to its flag.
                // With writing stored as protected, a request for read on and write unchanged
                // sends {0x1, 0x1}; with writing stored as on, it sends {0x1, 0x2}.
                record[1] = writeCacheSetting == LD_CACHE_ENABLED         ? WriteCacheOn
                            : writeCacheSetting == LD_CACHE_WHEN_PROTECTED ? WriteCacheWhenProtected
                                                                           : 0;
                break;
            default: break;
            }
            call.check(__LINE__, "FsaContainerSetCacheParams(x,x,x)",
                       FsaContainerSetCacheParams(handle, containerOf(description).containerNumber, record));
        },
        [&](Ret& ret) {
            // Only a device that is one half of a caching pair, the cache LUN or the primary LUN,
            // goes further. Others get -5 with a code that names the reason, unlike the plain -5
            // with code 0 further down.
            const Common::shared_ptr<Core::Device>& device = frameworkDevice;
            if (!device || (!device->hasAttributeAndIs(CachingAssociation, CacheLunValue) &&
                            !device->hasAttributeAndIs(CachingAssociation, PrimaryLunValue))) {
                ret.ReturnCode = -5;
                ret.APIReturnCode = getFsaReturnCode("ATTR_VALUE_UNAVAILABLE_REASON_CACHE_MODE_CHANGE_NOT_SUPPORTED");
                return;
            }
            QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, SsdCachingOperation, ret);
            if (!operation)
                return;
            // A missing controller becomes an empty pointer, which cacheDriveIsRaid0 accepts.
            const Common::shared_ptr<Core::Device> controllerDevice =
                controller != nullptr ? controller->getFrameworkDevice() : Common::shared_ptr<Core::Device>();
            // The order matters: the CacheLun test must come before cacheDriveIsRaid0, which reads
            // that attribute's value from the device.
            if (!QorOperationChecks::statusIsOk(device) || !device->hasAttribute(CacheLun) ||
                cacheDriveIsRaid0(controllerDevice, device)) {
                ret.ReturnCode = -5;
                ret.APIReturnCode = 0;
                return;
            }
            // Either setting being on is enough for write-back, while write-through needs both to
            // be off. Read off with write on therefore gives write-back. Other combinations, such
            // as read off with write protected, set no policy on the operation before it is
            // performed.
            if (readCacheSettingIN == LD_CACHE_ENABLED || writeCacheSettingIN == LD_CACHE_ENABLED)
                QorFrameworkWrite::set(*operation, "ATTR_NAME_CACHE_WRITE_POLICY",
                                       "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK");
            else if (readCacheSettingIN == LD_CACHE_DISABLED && writeCacheSettingIN == LD_CACHE_DISABLED)
                QorFrameworkWrite::set(*operation, "ATTR_NAME_CACHE_WRITE_POLICY",
                                       "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH");
            QorFrameworkWrite::perform(device, operation, ret);
        });
}
