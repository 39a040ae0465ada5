// How an SES-2 enclosure numbers its drive slots, the stamping of slot and
// enclosure numbers on the controller's drives, the slot that holds a
// drive, and the key that tells which processors share one enclosure.
// Drives and slots are matched by the SAS addresses of their phys.
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/records/enclosures/SESOemIdentity.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t ComparedAddressLength = 16;
constexpr size_t DescriptorPrefixLength = 24;

// An address that names a phy: not empty and not all zeros. An empty slot
// reports an all-zero address, which must not match a drive.
bool namesAPhy(const char* address)
{
    return SES2EnclosureDevice::isValidWWN(address);
}

bool sameSASAddress(const char* a, const char* b)
{
    return namesAPhy(a) && namesAPhy(b) && std::strncmp(a, b, ComparedAddressLength) == 0;
}

// The number formed by all decimal digits of `text`, in order.
uint64_t digitsOf(const std::string& text)
{
    uint64_t number = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            number = number * 10 + static_cast<uint64_t>(c - '0');
    return number;
}

// The slot number a descriptor such as "Slot 01" or "Disk #3" names.
bool slotNumberInDescriptor(const char* descriptor, uint64_t& number)
{
    std::string cut(descriptor != nullptr ? descriptor : "");
    cut = cut.substr(0, DescriptorPrefixLength);
    std::transform(cut.begin(), cut.end(), cut.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* marker : {"slot ", "bay ", "disk #"})
        if (cut.find(marker) != std::string::npos) {
            number = digitsOf(cut);
            return true;
        }
    return false;
}

// The SAS part of a SAS slot element, or null for other elements.
const SESSlotSAS* sasSlotOf(const SESElement* element)
{
    if (element->isInstanceOf("SESDeviceSAS"))
        return static_cast<const SESDeviceSAS*>(element);
    if (element->isInstanceOf("SESArrayDeviceSAS"))
        return static_cast<const SESArrayDeviceSAS*>(element);
    return nullptr;
}

// True when one of the drive's phys has the address of one of the slot's.
bool driveIsInSlot(const PhysicalDevice& drive, const SESSlotSAS& slot)
{
    for (unsigned long d = 0; const SASPhy* drivePhy = drive.getSASPhy(d); ++d)
        for (const SASPhy* slotPhy : slot.getSASPhyList())
            if (sameSASAddress(drivePhy->getSASaddress(), slotPhy->getSASaddress()))
                return true;
    return false;
}

// Collects one value per element of `list`; the method holds when every
// element gave one.
template <class List, class Collect>
bool everyElementGives(const List& list, std::vector<uint64_t>& values, Collect collect)
{
    values.clear();
    for (const auto* element : list) {
        uint64_t value = 0;
        if (collect(*element, value))
            values.push_back(value);
    }
    return !values.empty() && values.size() == list.size();
}

}  // namespace

bool SES2EnclosureDevice::isValidWWN(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '0')
            return true;
    return false;
}

void SES2EnclosureDevice::resetSlotIDMethod()
{
    slotIDFromArrayBays = false;
    slotIDFromDeviceBays = false;
    slotIDFromArrayDescriptors = false;
    slotIDFromDeviceDescriptors = false;
    slotIDFromSlotAddresses = false;
}

void SES2EnclosureDevice::determineSlotIDMethod()
{
    if (slotIDMethodKnown)
        return;
    resetSlotIDMethod();
    auto bay = [](const SESSlotSAS& slot, uint64_t& value) {
        value = slot.getBayNumber();
        return slot.getEip();
    };
    auto descriptor = [](const SESElement& element, uint64_t& value) {
        return slotNumberInDescriptor(element.getDescriptor(), value);
    };
    auto slotAddress = [](const SESDevice& element, uint64_t& value) {
        value = element.getSlotAddress();
        return true;
    };
    if (everyElementGives(sesArrayDevicesSAS, slotIDCandidates, bay))
        slotIDFromArrayBays = true;
    else if (everyElementGives(sesDevicesSAS, slotIDCandidates, bay))
        slotIDFromDeviceBays = true;
    else if (everyElementGives(sesArrayDevices, slotIDCandidates, descriptor))
        slotIDFromArrayDescriptors = true;
    else if (everyElementGives(sesDevices, slotIDCandidates, descriptor))
        slotIDFromDeviceDescriptors = true;
    else if (everyElementGives(sesDevices, slotIDCandidates, slotAddress))
        slotIDFromSlotAddresses = true;
    slotIDMethodKnown = true;
}

void SES2EnclosureDevice::setHardDriveLocationMap(unsigned int enclosureNumber)
{
    if (!slotIDMethodKnown)
        determineSlotIDMethod();
    const RaidObjectList drives = breadthFirst(owningController(this), "HardDrive");
    unsigned long count = 0;
    for (const SESElement* element : sesElements) {
        const SESSlotSAS* slot = sasSlotOf(element);
        if (slot == nullptr)
            continue;
        const unsigned long position = count++;
        for (RaidObject* node : drives) {
            auto* drive = static_cast<HardDrive*>(node);
            if (!driveIsInSlot(*drive, *slot))
                continue;
            if (slotIDFromArrayBays || slotIDFromDeviceBays)
                drive->setSlotID(static_cast<unsigned long>(slot->getBayNumber()));
            else if (slotIDFromArrayDescriptors || slotIDFromDeviceDescriptors)
                drive->setSlotID(static_cast<unsigned long>(digitsOf(element->getDescriptor())));
            else
                drive->setSlotID(position);
            drive->setEnclosureID(enclosureNumber);
        }
    }
}

unsigned long SES2EnclosureDevice::slotIndexForDrive(const char* slotClass,
                                                     const PhysicalDevice* drive) const
{
    if (!sesDataValid || drive == nullptr)
        return UnsetValue;
    const RaidObjectList& slots = slotsOfClass(slotClass);
    unsigned long found = UnsetValue;
    for (unsigned long i = 0; i < slots.size(); ++i) {
        const SESSlotSAS* slot = sasSlotOf(static_cast<const SESElement*>(slots[i]));
        if (slot != nullptr && driveIsInSlot(*drive, *slot))
            found = i;
    }
    return found;
}

const RaidObjectList& SES2EnclosureDevice::slotsOfClass(const char* slotClass) const
{
    const char* key = slotClass != nullptr ? slotClass : "";
    for (const SlotList& known : slotLists)
        if (known.slotClass == key)
            return known.slots;
    slotLists.push_back(SlotList{key, breadthFirst(this, slotClass)});
    return slotLists.back().slots;
}

unsigned long SES2EnclosureDevice::getDeviceIndexForDrive(PhysicalDevice* drive) const
{
    return slotIndexForDrive("SESDeviceSAS", drive);
}

unsigned long SES2EnclosureDevice::getArrayDeviceIndexForDrive(PhysicalDevice* drive) const
{
    return slotIndexForDrive("SESArrayDeviceSAS", drive);
}

void SES2EnclosureDevice::makeEnclosureKey()
{
    enclosureKey = enclosureLogicalID;
    if (!SESOemIdentity::isOemVendor(vendor))
        return;
    FilterCollection collection(const_cast<RaidObject*>(owningController(this)));
    collection.apply("SES2EnclosureDevice", true);
    std::vector<const SES2EnclosureDevice*> others;
    for (int i = 0; i < collection.size(); ++i) {
        const auto* other = dynamic_cast<const SES2EnclosureDevice*>(collection.elementAt(i));
        if (other != nullptr && other != this)
            others.push_back(other);
    }
    if (!enclosureLogicalID.empty())
        for (const SES2EnclosureDevice* other : others)
            if (other->enclosureLogicalID == enclosureLogicalID)
                return;
    // Processors of one enclosure that report different logical
    // identifiers still share the enclosure's base WWN.
    if (isValidWWN(wwn))
        for (const SES2EnclosureDevice* other : others)
            if (std::strcmp(other->wwn, wwn) == 0) {
                enclosureKey = wwn;
                return;
            }
}
