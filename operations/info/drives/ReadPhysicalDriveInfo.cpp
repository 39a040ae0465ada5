/*
 * Turns a drive's identify answer into attributes. The visit clears values that must not outlive a
 * run, finds the storage system and controller above the drive, and takes one Visit record through
 * the publishing steps in a fixed order. Some steps read back attributes that earlier ones wrote,
 * such as the interface for the erase state and the sizes for the marketing text. If the identify
 * fails, the decoding steps are skipped and a failed status is published; sanitize support and the
 * boot target are handled either way.
 */
#include "operations/info/drives/ReadPhysicalDriveInfo.h"

#include "common/text/Conversion.h"
#include "common/containers/List.h"
#include "core/search/DeviceFinder.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"
#include "operations/discovery/drives/PathRecords.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/drives/RIS.h"
#include "operations/info/drives/Sanitize.h"
#include "operations/info/drives/StoragePresPhysicalDrive.h"
#include "schema/search/ControllerFinders.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/bytes/WireBytes.h"


namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

// Removed at the start of every visit, so that a value this run does not
// publish does not survive from an earlier one.
constexpr const char* RemovedFirst[] = {
    "ATTR_NAME_ERASE_STATUS",
    "ATTR_NAME_ERASE_PATTERN",
    "ATTR_NAME_ERASE_PERCENT_COMPLETE",
    "ATTR_NAME_SANITIZE_ESTIMATED_TIME",
    "ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME",
    "ATTR_NAME_VORN_SUPPORT",
    "ATTR_NAME_CURRENT_TEMPERATURE",
    "ATTR_NAME_TEMPERATURE_THRESHOLD",
    "ATTR_NAME_MAXIMUM_TEMPERATURE",
    "ATTR_NAME_BOOT_TARGET",
};

// The criterion of every drive's search for the array controller below its
// storage system, made as the process starts: the searches share its value.
constexpr const char* ArrayControllerTypeText = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const Core::Attribute ArrayControllerType("ATTR_NAME_TYPE", ArrayControllerTypeText);

// The marketing blocks of a drive that holds these total blocks and this
// block size, as its size attributes were just published: drives of one
// kind share them, and the text takes a formatted division to make, so the
// thread keeps the last pair's text for the next drive.
struct KeptMarketingBlocks {
    // Tells an unused slot from a real pair of zeros; without it a drive with 0 blocks and block
    // size 0 would match the initial state and get an empty text.
    bool held = false;
    unsigned long long totalBlocks = 0;
    unsigned blockSize = 0;
    std::string text;
};

// One slot for each thread, so no lock is needed. Drives of two kinds in turn replace the text
// every time.
thread_local KeptMarketingBlocks t_marketingBlocks;

// The reference points into the thread's slot, and its text changes with the next call for another
// pair, so use it at once. The drive's size attributes must already be published, because the text
// is made from the drive and not from the two numbers.
const std::string& marketingBlocksOf(Schema::PhysicalDrive& drive, unsigned long long totalBlocks, unsigned blockSize)
{
    KeptMarketingBlocks& kept = t_marketingBlocks;
    if (!kept.held || kept.totalBlocks != totalBlocks || kept.blockSize != blockSize) {
        // Made before the key is changed, so an exception here leaves the previous pair with its
        // own text.
        kept.text = StoragePres::PhysicalDrive::marketingBlocksFor(drive);
        kept.totalBlocks = totalBlocks;
        kept.blockSize = blockSize;
        kept.held = true;
    }
    return kept.text;
}

} // namespace

std::string ReadPhysicalDriveInfo::nameImpl() const { return "OPERATION_READ_PHYSICAL_DRIVE_INFO"; }

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive& drive)
{
    for (const char* name : RemovedFirst)
        remove(drive, name);

    Visit v(drive);
    const Common::shared_ptr<Core::Device> parent = drive.pParent();
    // A drive without a parent keeps both pointers empty, and the steps that use them test for
    // that.
    if (parent) {
        v.storageSystem = storageSystemFinder(parent);
        v.controller = arrayControllerFinder(parent);
    }
    // Stays false without a controller, and the 64-bit block count is then not consulted.
    v.largeDriveSupport = v.controller && v.controller->hasAttributeAndIs(
                                              "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                                              "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");

    // The identify answer replaces whatever v.identify holds. The drive's
    // controller is the first one above its parent.
    const EnumerationSenses senses(*this, v.controller.get());
    v.identified = static_cast<bool>(identifyPhysicalDrive(senses, drive, drive.physicalDriveNumber(), v.identify));
    const Common::WireBytes answer = v.answer();
    // The 32-bit count cannot exceed 0xFFFFFFFF, about 2 TiB in 512-byte blocks. That value sends
    // a controller with large-drive support to the 64-bit field; without the support, 4294967295
    // itself is kept.
    v.totalBlocks = answer.le32(Field::TotalBlocks);
    if (v.largeDriveSupport && v.totalBlocks == 0xFFFFFFFFull)
        v.totalBlocks = answer.le64(Field::BigTotalBlockCount);

    // Nothing is decoded from an answer the controller did not give: the
    // attributes of an earlier read stay.
    if (v.identified) {
        // Comes before the status step, which reads the interface attribute back to choose how to
        // ask for the erase state.
        publishInterface(v);
        publishAuthentication(v);
        publishSsdWear(v);
        publishEncryption(v);
        publishHostExposure(v);
        publishConnectors(v);
    }
    // The identify answer serves sanitize too.
    Sanitize sanitize(drive, v.controller, v.identified ? &answer : nullptr);
    // Runs even without an identify answer, in which case Sanitize was given a null pointer. The
    // same object serves the status step later.
    publishSanitizeSupport(v, sanitize);
    if (v.identified) {
        publishLocation(v);
        publishMultiDomainPaths(v);
    }
    ReadMNPInfo(v.storageSystem, drive, v.identify);
    if (v.identified) {
        // Does not depend on the sizes published next: it takes the block count from the Visit
        // record.
        publishStatusAndEraseState(v, sanitize);
        publishSizes(v);
        publishIdentity(v);
        publishRotationalSpeedAndQueuing(v);
        publishMultiDomainStatus(v);
        publishMembershipTemperaturesAndParity(v);
        publishCreatingController(v);
    } else {
        // The one status a failed identify can give, so the drive does not keep an OK from an
        // earlier run.
        publishFailedStatus(v);
    }
    // Needs no identify answer, since it compares attributes that the drive and the controller
    // already have.
    publishBootTarget(v);
    return Core::OperationReturn();
}

void ReadPhysicalDriveInfo::publishInterface(Visit& v)
{
    publish(v.drive, "ATTR_NAME_INTERFACE", sharedText(Schema::PhysicalDrive::interfaceTypeExText(v.identify)));
    publish(v.drive, "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
            sharedText(Schema::PhysicalDrive::shingledMagneticRecordingSupportText(v.identify)));
}

void ReadPhysicalDriveInfo::publishLocation(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    std::string port;
    // The long name is used only if the storage system reports support for it. Trimming makes a
    // blank field empty, so the two-character port below takes its place.
    if (v.storageSystem && holdsTrue(*v.storageSystem, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"))
        port = Common::Trim(textAt(answer, Field::LongConnectorName, Field::LongConnectorNameLength));
    if (port.empty() || port == "  ")
        port = textAt(answer, Field::PhysicalPort, 2);
    // Two question marks in the field stand for an unknown port and are replaced by the
    // attribute's own value for it.
    if (port == "??")
        publish(v.drive, "ATTR_NAME_PORT", "ATTR_VALUE_PORT_UNKNOWN");
    else
        publish(v.drive, "ATTR_NAME_PORT", sharedText(port));
    const unsigned box = answer.u8(Field::PhysicalBox);
    const unsigned bay = answer.u8(Field::PhysicalBay);
    // 0xFF means unknown for box and bay alike; every other byte, 0 and 254 included, is published
    // as a decimal.
    publish(v.drive, "ATTR_NAME_BOX", box == 0xFF ? sharedText("ATTR_VALUE_BOX_UNKNOWN") : sharedDecimal(box));
    publish(v.drive, "ATTR_NAME_BAY", bay == 0xFF ? sharedText("ATTR_VALUE_BAY_UNKNOWN") : sharedDecimal(bay));
}

void ReadPhysicalDriveInfo::publishMultiDomainPaths(Visit& v)
{
    if (!v.storageSystem)
        return;
    // The downward search meets its start first, and the storage system
    // found is a valid device: a storage system that is an array controller
    // answers itself, without a search.
    const Core::Device* controller = v.storageSystem.get();
    // Holds the device that was found for as long as the raw pointer above refers to it.
    Common::shared_ptr<Core::Device> below;
    if (!controller->hasAttributeAndIs(ArrayControllerType.first, ArrayControllerTypeText)) {
        Core::DeviceFinder finder(v.storageSystem);
        finder.AddAttribute(ArrayControllerType);
        below = finder.find(Core::DeviceFinder::DOWN);
        controller = below.get();
    }
    // The null test covers a search that found no array controller.
    if (!controller ||
        !controller->hasAttributeAndIs("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"))
        return;
    const Common::list<Core::AttributeValue> paths = pathRecords(v.answer());
    // A list of one path is no multi-domain list; one left from a read that
    // saw two paths goes.
    if (paths.size() >= 2)
        set(v.drive, "ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(paths));
    else
        remove(v.drive, "ATTR_NAME_MULTI_DOMAIN_PATHS");
}

void ReadPhysicalDriveInfo::publishSizes(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const unsigned blockSize = answer.le16(Field::LogicalBlockSize);
    // Drives of one kind share these texts.
    publish(v.drive, "ATTR_NAME_TOTAL_BLOCKS", sharedDecimal(v.totalBlocks));
    publish(v.drive, "ATTR_NAME_RIS_BLOCKS", sharedDecimal(answer.le32(Field::ReservedBlocks)));
    publish(v.drive, "ATTR_NAME_BLOCK_SIZE", sharedDecimal(blockSize));
    // Has to follow the total blocks and the block size, because the text is made from these
    // attributes on the drive.
    publish(v.drive, "ATTR_NAME_MARKETING_BLOCKS", sharedText(marketingBlocksOf(v.drive, v.totalBlocks, blockSize)));
    publish(v.drive, "ATTR_NAME_LOCATION_HINT",
            sharedText(StoragePres::PhysicalDrive::locationHintTextFor(v.storageSystem.get(), v.drive)));
    // The field is a power of two: 512 with exponent 3 gives 4096. The remainder keeps the shift
    // below 32, since shifting a 32-bit value by 32 or more is undefined.
    const uint32_t native = static_cast<uint32_t>(blockSize)
                            << (answer.u8(Field::LogicalBlocksPerPhysicalBlock) % 32);
    publish(v.drive, "ATTR_NAME_NATIVE_BLOCK_SIZE", sharedDecimal(native));
}

void ReadPhysicalDriveInfo::publishIdentity(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const std::string model = textAt(answer, Field::DriveModel, Field::DriveModelLength);
    const std::string revision = textAt(answer, Field::DriveFirmwareRevision, Field::FirmwareRevisionLength);
    publish(v.drive, "ATTR_NAME_DRIVE_MODEL", sharedText(model));
    publish(v.drive, "ATTR_NAME_SERIAL_NUMBER", textAt(answer, Field::DriveSerialNumber, Field::DriveSerialNumberLength));
    const FirmwareCheck check =
        checkFirmware(model, revision, textAt(answer, Field::MinimumGoodFirmwareRevision, Field::FirmwareRevisionLength));
    // The minimum is published only when the check yields one, while the update flag below is
    // always written.
    if (!check.minimum.empty())
        publish(v.drive, "ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", check.minimum);
    publish(v.drive, "ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE",
            flagOf("ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", check.requiresUpdate));
    std::string wwid;
    wwid.reserve(2 * Field::WwidPublishedBytes);
    // Joins the bytes in the order they have in the answer, with nothing between them.
    for (std::size_t i = 0; i < Field::WwidPublishedBytes; ++i)
        wwid += Conversion::hexToString(answer.u8(Field::Wwid + i));
    publish(v.drive, "ATTR_NAME_WWID", wwid);
    publish(v.drive, "ATTR_NAME_FIRMWARE_REVISION", sharedText(revision));
    // Any non-zero byte counts as stamped.
    publish(v.drive, "ATTR_NAME_STAMPED",
            valueOf("ATTR_NAME_STAMPED", answer.u8(Field::DriveStamped) != 0 ? "YES" : "NO"));
    publish(v.drive, "ATTR_NAME_LAST_FAILURE_REASON",
            sharedText(Schema::PhysicalDrive::lastFailureReasonText(answer.u8(Field::LastFailureReason))));
    publish(v.drive, "ATTR_NAME_PHY_COUNT", sharedDecimal(answer.le16(Field::PhyCount)));
}

void ReadPhysicalDriveInfo::publishRotationalSpeedAndQueuing(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const uint32_t rpm = answer.le32(Field::Rpm);
    const unsigned type = answer.u8(Field::DeviceType);
    // Speeds 0 and 1 are not published, nor is a speed for device types above 2. The rest is
    // rounded to the nearest hundred: 7202 gives 7252 / 100 = 72 and so 7200, while 15050 gives
    // 15100.
    if (rpm > 1 && type <= 2)
        publish(v.drive, "ATTR_NAME_ROTATIONAL_SPEED", sharedDecimal((rpm + 50u) / 100u * 100u));
    // The queuing flags are read for device type 1 only.
    if (type != 1)
        return;
    const unsigned flags = answer.u8(Field::EvenMoreDeviceFlags);
    // Bit 6 says capable and bit 7 enabled, and the second is published only together with the
    // first: 0xC0 gives true for both, 0x80 alone gives capable false and no enabled value.
    const bool capable = (flags & 0x40) != 0;
    set(v.drive, "ATTR_NAME_NCQ_CAPABLE", flagOf("ATTR_NAME_NCQ_CAPABLE", capable));
    if (capable)
        set(v.drive, "ATTR_NAME_NCQ_ENABLED", flagOf("ATTR_NAME_NCQ_ENABLED", (flags & 0x80) != 0));
}

void ReadPhysicalDriveInfo::publishMultiDomainStatus(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    // An empty map means that no redundant path is present, so there is no path state to publish.
    if (answer.u8(Field::RedundantPathPresentMap) == 0)
        return;
    set(v.drive, "ATTR_NAME_MULTI_DOMAIN_STATUS",
        valueOf("ATTR_NAME_MULTI_DOMAIN_STATUS",
                answer.u8(Field::RedundantPathFailureMap) != 0 ? "PATH_FAILURE" : "OK"));
}

void ReadPhysicalDriveInfo::publishCreatingController(Visit& v)
{
    // A process-wide switch. When it is off, the extra commands that the RIS object sends while it
    // is built are avoided.
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo)
        return;
    // Building the object sends an identify of its own and reads the reserved area, so this step
    // costs further drive commands.
    RIS ris(&v.drive);
    // The getters do not check the record themselves, so an invalid one must stop here, with only
    // the validity flag written.
    if (!ris.IsValidRIS()) {
        set(v.drive, "ATTR_NAME_RIS_VALID", "ATTR_VALUE_RIS_VALID_FALSE");
        return;
    }
    set(v.drive, "ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER", ris.GetCtrlSerialNumber());
    set(v.drive, "ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX",
        Core::AttributeValue(static_cast<unsigned char>(ris.GetBoxIndex())));
    set(v.drive, "ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY",
        Core::AttributeValue(static_cast<unsigned char>(ris.GetBayInBox())));
    set(v.drive, "ATTR_NAME_CREATING_CONTROLLER_DRIVE_INDEX",
        Core::AttributeValue(static_cast<unsigned char>(ris.GetDriveIndex())));
    set(v.drive, "ATTR_NAME_RIS_VALID", "ATTR_VALUE_RIS_VALID_TRUE");
}

void ReadPhysicalDriveInfo::publishBootTarget(Visit& v)
{
    // The primary boot volume must be present on the controller before either boot volume is
    // compared.
    if (!v.controller || !v.controller->hasAttribute("ATTR_NAME_BOOT_VOLUME_PRIMARY") ||
        !v.drive.hasAttribute("ATTR_NAME_DRIVE_UNIQUE_ID"))
        return;
    const std::string id = v.drive.getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID");
    // Matching either boot volume is enough. Only true is ever published; the visit removed the
    // attribute at its start, so a drive that is no boot target simply lacks it.
    if (id == v.controller->getValueFor("ATTR_NAME_BOOT_VOLUME_PRIMARY") ||
        id == v.controller->getValueFor("ATTR_NAME_BOOT_VOLUME_SECONDARY"))
        publish(v.drive, "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
}

} // namespace Operations
