/*
 * Builds the storage enclosures below a controller from the Sense Bus Parameters answers of its
 * boxes, and drops those that no box reports any more. The controller visit first notes the
 * enclosures already in the tree as stale, then probes boxes by number until the count from
 * Identify Controller is reached. A box holding an enclosure becomes a new device, filled in
 * before the controller receives it, or is folded into one found earlier in the visit. Two lists
 * carry state from box to box: the identifiers seen so far, and the stale enclosures, from which a
 * match is struck out.
 */
#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/enclosures/ConnectorName.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::EnclosureDiscovery;
using Common::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Adapter = Interface::StorageMod::HostBusAdapter;

namespace {

// Inclusive bound: the controller visit probes at most sixteen boxes, 0 to 15, even when Identify
// Controller counts more enclosures than that.
constexpr unsigned char LastBox = 15;
constexpr std::size_t SerialNumberLength = 24;
constexpr unsigned int MultiDomainPathsFlag = 1u << 17;
// One path per bit of the one-byte present and failure maps; the port and box tables are indexed
// by the same path number.
constexpr unsigned int Paths = 8;
constexpr unsigned int SepTypeSlots = 16;
constexpr unsigned char BackplanePic = 5;
constexpr uint16_t ExternalBox = 0x0001;
// Two bits, 0x4000 and 0x2000; either one is enough for the test in multiDomainStatusOf.
constexpr uint16_t CablingNotRecommended = 0x6000;
constexpr const char* DefaultModelName = "Storage Enclosure";

// The alarm states of one box; an empty text is a state not reported.
struct BoxAlarms {
    std::string fan;
    std::string powerSupply;
    std::string temperature;
};

// Fan and temperature stay empty unless their bit in the valid mask is set, while the power supply
// gets a text in either case, since a clear 0x08 there means not redundant. For example, v = 0x01
// with a = 0x01 gives a failed fan, no temperature and a supply that is not redundant.
BoxAlarms alarmsOf(const Common::WireBytes& bus)
{
    const unsigned a = bus.u8(BusField::AlarmStatus);
    const unsigned t = bus.u8(BusField::TempStatus);
    const unsigned v = bus.u8(BusField::ValidAlarmBits);
    BoxAlarms alarms;
    // Bit 0x10 is tested before 0x01, so a = 0x11 reads as degraded, not as failed.
    if (v & 0x01)
        alarms.fan = (a & 0x10)   ? ATTR_VALUE_FAN_STATUS_DEGRADED
                     : (a & 0x01) ? ATTR_VALUE_FAN_STATUS_FAILURE
                                  : ATTR_VALUE_FAN_STATUS_OK;
    alarms.powerSupply = !(v & 0x08)  ? ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT
                         : (a & 0x08) ? ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED
                                      : ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
    // Warning likewise wins over critical: t = 0x03 gives the warning condition, and critical
    // needs 0x02 with 0x01 clear.
    if (v & 0x02)
        alarms.temperature = (t & 0x01)   ? ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION
                             : (t & 0x02) ? ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION
                                          : ATTR_VALUE_TEMPERATURE_STATUS_OK;
    return alarms;
}

// The power supply has no part in this test; at worst it makes a box degraded.
bool critical(const BoxAlarms& alarms)
{
    return alarms.fan == ATTR_VALUE_FAN_STATUS_FAILURE ||
           alarms.temperature == ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION;
}

bool degraded(const BoxAlarms& alarms)
{
    // A supply that is merely not redundant does not count here, so a box without redundant
    // supplies can still be OK.
    return alarms.fan == ATTR_VALUE_FAN_STATUS_DEGRADED ||
           alarms.powerSupply == ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
           alarms.temperature == ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION;
}

// A new enclosure's status: critical before degraded.
const char* statusOf(const BoxAlarms& alarms)
{
    if (critical(alarms))
        return ATTR_VALUE_STATUS_CRITICAL;
    if (degraded(alarms))
        return ATTR_VALUE_STATUS_DEGRADED;
    return ATTR_VALUE_STATUS_OK;
}

// A failed path outranks the cabling bits, so a box with both reports the path failure. publishNew
// asks only when a path bit is set in one of the two maps, so OK describes a box that does have
// paths.
const char* multiDomainStatusOf(const Common::WireBytes& bus)
{
    if (bus.u8(BusField::RedundantPathFailureMap) != 0)
        return ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE;
    if ((bus.le16(BusField::ConnectionFlags) & CablingNotRecommended) != 0)
        return ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED;
    return ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
}

std::string twoCharacters(const Common::WireBytes& bus, std::size_t offset)
{
    // The two bytes carry no terminator, so the length is passed explicitly; a zero byte stays in
    // the string as a character.
    const char text[2] = {static_cast<char>(bus.u8(offset)), static_cast<char>(bus.u8(offset + 1))};
    return std::string(text, 2);
}

// One map per path present or failed, in path order.
Common::list<Core::AttributeValue> multiDomainPathsOf(const Common::WireBytes& bus)
{
    // The two maps hold one bit per path, but the active path is a plain index. With present 0x05,
    // failed 0x02 and active 2, the list holds paths 0, 1 and 2: path 1 as failed, path 2 as the
    // active one. An active number of 8 or more marks no path.
    const unsigned present = bus.u8(BusField::RedundantPathPresentMap);
    const unsigned failed = bus.u8(BusField::RedundantPathFailureMap);
    const unsigned active = bus.u8(BusField::ActivePathNumber);
    Common::list<Core::AttributeValue> paths;
    for (unsigned i = 0; i < Paths; ++i) {
        // A path that is only in the failure map is still listed, so that a lost path shows up
        // with its failure.
        if (((present | failed) & (1u << i)) == 0)
            continue;
        Common::map<std::string, Core::AttributeValue> path;
        // Ports take two bytes per path and boxes one, hence the different strides: path 3 reads
        // its port at offset 6 and its box at offset 3 of their tables.
        path[ATTR_NAME_PORT] = Core::AttributeValue(twoCharacters(bus, BusField::MultiPathPorts + 2 * i));
        path[ATTR_NAME_BOX] = Core::AttributeValue(std::to_string(bus.u8(BusField::MultiPathBoxes + i)));
        path[ATTR_NAME_MULTI_DOMAIN_STATUS] = Core::AttributeValue(
            (failed & (1u << i)) != 0 ? ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        path[ATTR_NAME_IS_PATH_ACTIVE] =
            Core::AttributeValue(i == active ? ATTR_VALUE_IS_PATH_ACTIVE_TRUE : ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        paths.push_back(Core::AttributeValue(path));
    }
    return paths;
}

// Writes the value as it is given, so the callers decide beforehand whether there is anything to
// write.
void set(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.Receive(Core::Attribute(name, value));
}

// Fills a device that the tree does not hold yet. The controller is used only to work out the
// connector name, and its identify answer decides whether the list of single paths is written.
void publishNew(Schema::StorageEnclosure& enclosure, const Core::Device& controller, const Common::WireBytes& bus,
                const Common::WireBytes& identify, const unsigned char box, const BoxAlarms& alarms)
{
    publishAttribute(enclosure, ATTR_NAME_LOCATION,
                     (bus.le16(BusField::ConnectionFlags) & ExternalBox) != 0 ? ATTR_VALUE_LOCATION_EXTERNAL
                                                                              : ATTR_VALUE_LOCATION_INTERNAL);
    publishAttribute(enclosure, ATTR_NAME_FAN_STATUS, alarms.fan);
    publishAttribute(enclosure, ATTR_NAME_POWER_SUPPLY_STATUS, alarms.powerSupply);
    publishAttribute(enclosure, ATTR_NAME_TEMPERATURE_STATUS, alarms.temperature);
    publishAttribute(enclosure, ATTR_NAME_STATUS, statusOf(alarms));
    // With no bit in either map the attribute is left off, so a missing status means no path
    // information and not a good one.
    if (bus.u8(BusField::RedundantPathPresentMap) != 0 || bus.u8(BusField::RedundantPathFailureMap) != 0)
        set(enclosure, ATTR_NAME_MULTI_DOMAIN_STATUS, Core::AttributeValue(multiDomainStatusOf(bus)));
    publishAttribute(enclosure, ATTR_NAME_PORT, connectorName(controller, bus, BusField::LongConnectorName, BusField::PhysicalPort));
    set(enclosure, ATTR_NAME_BOX_INDEX, Core::AttributeValue(box));
    // The identity fields count only when the box marks its inquiry data as valid. Without them
    // publishMarketingName finds no product ID and keeps the default name.
    if (bus.u8(BusField::InquiryValid) != 0) {
        set(enclosure, ATTR_NAME_PRODUCT_ID, Core::AttributeValue(textAt(bus, BusField::ProductId, 16)));
        set(enclosure, ATTR_NAME_VENDOR_ID, Core::AttributeValue(textAt(bus, BusField::VendorId, 8)));
        set(enclosure, ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue(textAt(bus, BusField::ProductRevision, 4)));
    }
    // The controller must announce the feature through bit 17 (0x20000) of these flags before the
    // path bytes are turned into a list; an empty list is not written.
    if ((identify.le32(IdentifyField::YetMoreControllerFlags) & MultiDomainPathsFlag) != 0) {
        const Common::list<Core::AttributeValue> paths = multiDomainPathsOf(bus);
        if (!paths.empty())
            set(enclosure, ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(paths));
    }
}

// A later box of an enclosure found earlier in this visit: its locations,
// the alarms the enclosure does not hold yet, the status and the box index.
void mergeInto(Schema::StorageEnclosure& target, const unsigned char box, const unsigned char upper,
               BoxAlarms alarms)
{
    // The alarms come in by value because the code below overwrites them with what the target
    // already holds, so that the status is worked out from the combined states.
    target.AddDriveCageLocation(Schema::StorageEnclosure::CageLocation(box, upper));
    // Taken before the overwriting, this keeps the new box's own verdict as the last resort. If
    // the target holds fan OK and the new box a failed fan, with nothing else wrong, the combined
    // states are neither degraded nor critical, and the status still becomes critical through this
    // value.
    const char* own = statusOf(alarms);
    const std::pair<const char*, std::string*> kept[] = {{ATTR_NAME_FAN_STATUS, &alarms.fan},
                                                         {ATTR_NAME_TEMPERATURE_STATUS, &alarms.temperature}};
    // For fan and temperature the first reported state stands: a later box supplies one only where
    // the target has none.
    for (const auto& state : kept) {
        if (target.hasAttribute(state.first))
            *state.second = target.getValueFor(state.first);
        else
            publishAttribute(target, state.first, *state.second);
    }
    // Not redundant is treated like a missing value, so a later box may replace it. A target at
    // not redundant that meets a redundant box becomes redundant; one already redundant or
    // degraded keeps its value.
    if (target.hasAttribute(ATTR_NAME_POWER_SUPPLY_STATUS) &&
        target.getValueFor(ATTR_NAME_POWER_SUPPLY_STATUS) != ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT)
        alarms.powerSupply = target.getValueFor(ATTR_NAME_POWER_SUPPLY_STATUS);
    else
        publishAttribute(target, ATTR_NAME_POWER_SUPPLY_STATUS, alarms.powerSupply);
    // Here the degraded test comes first.
    const char* status = degraded(alarms) ? ATTR_VALUE_STATUS_DEGRADED : critical(alarms) ? ATTR_VALUE_STATUS_CRITICAL : own;
    publishAttribute(target, ATTR_NAME_STATUS, status);
    set(target, ATTR_NAME_BOX_INDEX, Core::AttributeValue(box));
}

// Gives the first enclosure below the controller with that identifier, or null. The pointer does
// not own the device: the search results that held it are gone on return, so it is good only while
// the tree keeps the enclosure.
Schema::StorageEnclosure* enclosureBelow(const Common::shared_ptr<Core::Device>& controller,
                                         const std::string& uniqueIdentifier)
{
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const auto& device : found) {
        auto* enclosure = dynamic_cast<Schema::StorageEnclosure*>(device.get());
        if (enclosure != nullptr && enclosure->uniqueIdentifier() == uniqueIdentifier)
            return enclosure;
    }
    return nullptr;
}

// The enclosure was made from this box: the serial it was made with and
// its first drive-cage location.
bool sameBox(const Schema::StorageEnclosure& enclosure, const std::string& serialNumber, unsigned char box,
             unsigned char upper)
{
    // The emptiness test must stay ahead of front(), which needs at least one element. Only the
    // first location is compared because merging adds further ones.
    const auto& cages = enclosure.driveCageLocationList();
    return enclosure.getValueFor(Enclosure::ATTR_NAME_SERIAL_NUMBER) == serialNumber && !cages.empty() &&
           cages.front().first == box && cages.front().second == upper;
}

} // namespace

// Controllers are judged by the status filter, CSMI adapters pass with the default result, and
// anything else is not applicable. A null device gets an empty type and so ends in the last group,
// without reaching the attribute test on it.
Core::FilterReturn DiscoverStorageEnclosureFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const std::string type = device ? device->getValueFor(ATTR_NAME_TYPE) : std::string();
    if (type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
    if (type == Adapter::ATTR_VALUE_TYPE_HBA &&
        device->hasAttributeAndIs(Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA))
        return result;
    result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverStorageEnclosure::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverStorageEnclosureFilter());
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    // Collected before any box is probed, so that enclosures made in this visit do not land in it.
    // The list shares ownership, which keeps the devices alive while they are cleared from their
    // parents.
    Common::list<Common::shared_ptr<Core::Device>> stale;
    {
        Core::DeviceFinder finder(self);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE));
        Core::DeviceList found;
        finder.find(found, Core::DeviceFinder::DOWN);
        for (const auto& device : found)
            stale.push_back(device);
    }

    // The identify answer and the buses are the ones the drive discovery of
    // this run read.
    const EnumerationSenses senses(*this, &controller);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // A failed identify leaves its error in the result and skips the probing, so nothing is struck
    // from the stale list and the old enclosures are cleared below.
    if (senses.execute<IdentifyControllerTrait>(identify, controller, 0, result)) {
        const unsigned count = answerOf(identify).u8(IdentifyField::EnclosureCount);
        Common::list<std::string> seen;
        unsigned found = 0;
        // Box numbers may have gaps, so the loop counts boxes that hold an enclosure: with a count
        // of 2 and enclosures in boxes 0 and 3, it probes 0 to 3 and stops. A merged box counts
        // too, and a box that fails to answer is passed over without changing the result.
        for (unsigned box = 0; found < count && box <= LastBox; ++box) {
            const unsigned char boxNumber = static_cast<unsigned char>(box);
            const unsigned char upper = 0;
            if (discover(controller, controller, boxNumber, upper, seen, stale, self, identify.payload, senses))
                ++found;
        }
    }

    // Each enclosure is removed through its own parent; one that has no parent any more is
    // skipped.
    for (const auto& enclosure : stale)
        if (const Common::shared_ptr<Core::Device> parent = enclosure->pParent())
            parent->clear(enclosure);
    return result;
}

bool DiscoverStorageEnclosure::discover(Core::Device& controller, ConcreteBMICDevice& bmic, const unsigned char& box,
                                        const unsigned char& upper, Common::list<std::string>& seen,
                                        Common::list<Common::shared_ptr<Core::Device>>& stale,
                                        Common::shared_ptr<Core::Device> controllerPtr,
                                        const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                        const EnumerationSenses& senses)
{
    // The box number goes in the low byte and the upper part in the high byte: box 3 gives 0x0003
    // with upper 0 and 0x0103 with upper 1.
    const uint16_t unit = static_cast<uint16_t>((static_cast<uint32_t>(upper) << 8) | box);
    SenseControllerCommand<SenseBusParametersTrait> sense(unit);
    if (!senseOncePerRun<SenseBusParametersTrait>(senses, sense, bmic, unit))
        return false;
    const Common::WireBytes bus = answerOf(sense);
    // Any one of the three is enough to count as an enclosure, so a box with bays but no valid
    // inquiry data is still published, without product identity.
    if (bus.u8(BusField::InquiryValid) == 0 && bus.u8(BusField::BayCount) == 0 && bus.u8(BusField::ExpanderCount) == 0)
        return false;

    const bool onController = controller.getValueFor(ATTR_NAME_TYPE) ==
                              Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    // The box number plus one fills the high four bits and the target ID is combined into the low
    // ones: box 2 with target 5 gives 48 | 5 = 53. Other parents get 0.
    const unsigned char nonDiskDriveNumber =
        onController ? static_cast<unsigned char>(((box + 1u) * 16u) | bus.u8(BusField::ScsiTargetId)) : 0;
    const std::string serialNumber = textAt(bus, BusField::ChassisSerialNumber, SerialNumberLength);
    // Trimming serves the identifier only. The device is made with the serial as read, and sameBox
    // compares that same form.
    std::string identity = Common::Trim(serialNumber);
    if (identity.empty())
        identity = controller.getValueFor(ATTR_NAME_UNIQUE_ID);
    // std::to_string turns both byte values into digits, so serial ABC in box 2 gives ABC20.
    std::string uniqueIdentifier = identity + std::to_string(box) + std::to_string(upper);
    // The joined text is what saved configurations know an enclosure by,
    // but it is ambiguous: serial X1 in box 0 and serial X in box 10 both
    // give X100. When the text is already held by an enclosure of another
    // serial or box found in this visit, this one takes the separated form
    // (serial:box:upper), which no joined text equals and no two boxes
    // share.
    const bool taken = Common::find(seen.begin(), seen.end(), uniqueIdentifier) != seen.end();
    // The tree is searched only for identifiers seen in this visit, so an enclosure left from an
    // earlier run does not force the separated form.
    const Schema::StorageEnclosure* holder = taken ? enclosureBelow(controllerPtr, uniqueIdentifier) : nullptr;
    if (holder != nullptr && !sameBox(*holder, serialNumber, box, upper))
        uniqueIdentifier = identity + ":" + std::to_string(box) + ":" + std::to_string(upper);
    const BoxAlarms alarms = alarmsOf(bus);

    // This runs after the identifier is settled, since a box given the separated form must not
    // match the joined one. A repeated identifier returns true even if the tree has no such
    // enclosure, so the box still counts as found.
    for (const std::string& earlier : seen) {
        if (earlier != uniqueIdentifier)
            continue;
        if (Schema::StorageEnclosure* target = enclosureBelow(controllerPtr, uniqueIdentifier))
            mergeInto(*target, box, upper, alarms);
        return true;
    }

    seen.push_back(uniqueIdentifier);
    auto* enclosure =
        new Schema::StorageEnclosure(bus.u8(BusField::PhysicalBox), serialNumber, uniqueIdentifier, nonDiskDriveNumber);
    // Ownership passes to the shared pointer here; the raw pointer remains usable because this one
    // lives until the end of the method.
    const Common::shared_ptr<Core::Device> device(enclosure);
    enclosure->AddDriveCageLocation(Schema::StorageEnclosure::CageLocation(box, upper));
    publishNew(*enclosure, controller, bus, Common::WireBytes(identify.bytes(), identify.size()), box, alarms);
    publishSprockBackplaneInfo(enclosure, sense.payload);
    // An enclosure that is still reported leaves the stale list, or the visit would clear it at
    // the end. Erasing invalidates the iterator, so the loop has to stop at once.
    for (auto entry = stale.begin(); entry != stale.end(); ++entry) {
        if (**entry == *device) {
            stale.erase(entry);
            break;
        }
    }
    // The name is looked up by the product ID that publishNew wrote, so it comes after that call,
    // and before the controller receives the finished device.
    publishMarketingName(device);
    controller.receive(device);
    return true;
}

void DiscoverStorageEnclosure::publishSprockBackplaneInfo(Schema::StorageEnclosure* enclosure,
                                                          const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& busBytes)
{
    const Common::WireBytes bus(busBytes.bytes(), busBytes.size());
    bool present = false;
    // The reported count is capped at the sixteen slots of the type table, so a count of 20 still
    // reads only 16 entries.
    const unsigned listed = std::min<unsigned>(bus.u8(BusField::SepCount), SepTypeSlots);
    for (unsigned i = 0; i < listed; ++i)
        present = present || bus.u8(BusField::SepDeviceTypes + i) == BackplanePic;
    publishAttribute(*enclosure, ATTR_NAME_BACKPLANE_PIC_PRESENT,
                     present ? ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE : ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
    // Without a backplane PIC the device gets just the "not present" attribute, and the backplane
    // block is not read.
    if (!present)
        return;
    const std::size_t at = BusField::BackplaneInfo;
    publishAttribute(*enclosure, ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION,
                     std::to_string(bus.u8(at + BackplaneField::ApplicationVersion)));
    publishAttribute(*enclosure, ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION,
                     std::to_string(bus.u8(at + BackplaneField::BootloaderVersion)));
    // Only the value 1 means in the bootloader; any other byte is published as false.
    publishAttribute(*enclosure, ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER,
                     bus.u8(at + BackplaneField::InBootloader) == 1 ? ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE
                                                                    : ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE);
    // The width of the product text comes from the structure layout, so it follows the member's
    // declared size.
    const std::size_t productWidth =
        StructureLayout::member(StructureLayouts::BusParametersLayout::SprockBackplaneInfo, "sProductString").size;
    publishAttribute(*enclosure, ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
                     textAt(bus, at + BackplaneField::ProductString, productWidth, Common::TrimmedAllBytesText));
}

void DiscoverStorageEnclosure::publishMarketingName(Common::shared_ptr<Core::Device> enclosure)
{
    static Common::map<std::string, std::string> s_StorageEnclosureMarketingNameList;
    // Filled on the first call and kept for later ones.
    if (s_StorageEnclosureMarketingNameList.empty())
        for (std::size_t i = 0; i < EnclosureModelNameCount; ++i)
            s_StorageEnclosureMarketingNameList[EnclosureModelNames[i].productId] = EnclosureModelNames[i].modelName;

    std::string name = DefaultModelName;
    if (enclosure->hasAttribute(ATTR_NAME_PRODUCT_ID)) {
        // The lookup compares the whole text, trailing blanks included. The direct match goes
        // first, so a product with a row of its own keeps that name; the second lookup tries the
        // ID that SepUtils gives for the device.
        auto row = s_StorageEnclosureMarketingNameList.find(enclosure->getValueFor(ATTR_NAME_PRODUCT_ID));
        if (row == s_StorageEnclosureMarketingNameList.end())
            row = s_StorageEnclosureMarketingNameList.find(SepUtils::getProductId(enclosure));
        if (row != s_StorageEnclosureMarketingNameList.end())
            name = row->second;
    }
    set(*enclosure, ATTR_NAME_MARKETING_NAME, Core::AttributeValue(name));
}

} // namespace Operations
