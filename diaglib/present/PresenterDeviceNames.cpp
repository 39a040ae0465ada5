/*
 * Builds the names under which devices appear to a reader, and finds a related device by its
 * attributes in order to name it. The type attribute decides everything: marketingName compares it
 * with the known types and either calls a shared naming function or puts the name together from
 * the helpers here. findAssociatedDevice climbs from a device to its controller, searches
 * downwards from there and passes the hit to marketingName. An empty string means that there is no
 * name, and callers are expected to test for it.
 */
#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "diaglib/DisplayNames.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/PresenterVocabulary.h"

namespace KVXSDL_PRIVATE {

namespace {

// A null device yields the empty string, which equals none of the type names tested in this file.
// That is what lets __isControllerType and marketingName take a null device without a test of
// their own.
std::string typeOf(const Common::shared_ptr<Core::Device>& device)
{
    return device.isNull() ? std::string() : device->getValueFor("ATTR_NAME_TYPE");
}

// The controller must not be null; marketingName calls this only after the type has matched, which
// rules null out. The returned text brings its own leading blank, so it is appended directly and
// an absent or unlisted state leaves the controller name unchanged.
std::string redundantStateSuffix(const Common::shared_ptr<Core::Device>& controller)
{
    if (!controller->hasAttribute(PresenterVocabulary::ATTR_NAME_REDUNDANT_STATE))
        return std::string();
    const std::string state = controller->getValueFor(PresenterVocabulary::ATTR_NAME_REDUNDANT_STATE);
    if (state == PresenterVocabulary::ATTR_VALUE_REDUNDANT_STATE_STANDBY)
        return " (Standby)";
    if (state == PresenterVocabulary::ATTR_VALUE_REDUNDANT_STATE_ACTIVE)
        return " (Active)";
    return std::string();
}

std::string expanderName(const Common::shared_ptr<Core::Device>& expander)
{
    // hasParent is asked first, so an expander without a parent gets an empty parent type and
    // falls through to the plain "Expander".
    const std::string parent = expander->hasParent() ? typeOf(expander->pParent()) : std::string();
    if (parent == "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE")
        return "Enclosure Expander";
    if (parent == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
        return "Controller Expander";
    return "Expander";
}

// A drive reached without an array controller: size, kind and serial
// number, the blank between size and kind always there.
std::string bareDriveName(const Common::shared_ptr<Core::Device>& drive)
{
    std::string size;
    // The attribute counts blocks of 512 bytes, and the product is formed in unsigned 64-bit
    // arithmetic: 1953525168 blocks become 1000204886016 bytes. A 32-bit product would already
    // wrap at 8388608 blocks.
    if (drive->hasAttribute("ATTR_NAME_TOTAL_BLOCKS"))
        size = KVXCOMMON::ByteToMarketingSize(
            Conversion::toNumber<unsigned long long>(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) * 512ull);
    std::string kind;
    // An interface outside these four leaves the kind empty, and the name then goes from the size
    // and blank straight to the serial number.
    if (drive->hasAttribute("ATTR_NAME_INTERFACE")) {
        const std::string interface = drive->getValueFor("ATTR_NAME_INTERFACE");
        if (interface == "ATTR_VALUE_INTERFACE_SAS")
            kind = "SAS HDD";
        else if (interface == "ATTR_VALUE_INTERFACE_SATA")
            kind = "SATA HDD";
        else if (interface == "ATTR_VALUE_INTERFACE_SAS_SSD")
            kind = "SAS SSD";
        else if (interface == "ATTR_VALUE_INTERFACE_SATA_SSD")
            kind = "SATA SSD";
    }
    std::string serial;
    if (drive->hasAttribute("ATTR_NAME_SERIAL_NUMBER"))
        serial = " (SN: " + drive->getValueFor("ATTR_NAME_SERIAL_NUMBER") + ")";
    // With all three parts missing the result is a single blank, not an empty string, so a caller
    // testing empty() still takes it for a name.
    return size + " " + kind + serial;
}

} // namespace

// A failed array controller does not count here, although marketingName does name one.
// __getController therefore climbs past such a device if it has a parent.
bool __isControllerType(Common::shared_ptr<Core::Device> device)
{
    const std::string type = typeOf(device);
    return type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" || type == "ATTR_VALUE_TYPE_HBA";
}

// Climbs the parent chain to the nearest controller, the device itself included. From a drive in
// an enclosure under an array controller it passes the enclosure and stops at the controller.
Common::shared_ptr<Core::Device> __getController(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Device> current = device;
    // The null test has to stay first, since the next test dereferences the pointer. The climb
    // ends at a controller, at a device without a parent or at null.
    while (!current.isNull() && current->hasParent() && !__isControllerType(current))
        current = current->pParent();
    // If the climb met no controller, the device passed in comes back rather than the topmost
    // ancestor reached, so a later search downwards starts at that device.
    return __isControllerType(current) ? current : device;
}

// The tests compare whole type strings, so at most one type can match and their order doesn't
// affect the result. A null device has an empty type, reaches the end without being dereferenced
// and gets an empty name, as does a device of an unlisted type.
std::string CKWTPresenter::marketingName(Common::shared_ptr<Core::Device> device)
{
    const std::string type = typeOf(device);
    if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" || type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER")
        return KVXCOMMON::GetControllerName(device) + redundantStateSuffix(device);
    if (type == "ATTR_VALUE_TYPE_HBA") {
        const std::string name = device->getValueFor("ATTR_NAME_MARKETING_NAME");
        // An HBA without a marketing name gets a general one, so this branch never returns an
        // empty string.
        return name.empty() ? std::string("Host Bus Adapter") : name;
    }
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" || type == "ATTR_VALUE_TYPE_TAPE_DRIVE")
        return KVXCOMMON::GetPhysicalOrTapeDriveName(device);
    if (type == "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE")
        return KVXCOMMON::GetStorageEnclosureName(device);
    if (type == "ATTR_VALUE_TYPE_DRIVE_CAGE")
        return device->hasAttribute("ATTR_NAME_PORT") ? "Drive Cage on Port " + device->getValueFor("ATTR_NAME_PORT")
                                                      : std::string("Drive Cage");
    if (type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE")
        return KVXCOMMON::GetLogicalDriveName(device);
    if (type == "ATTR_VALUE_TYPE_ARRAY")
        return KVXCOMMON::GetArrayName(device);
    if (type == "ATTR_VALUE_TYPE_SEP")
        return KVXCOMMON::GetSEPName(device);
    if (type == "ATTR_VALUE_TYPE_EXPANDER")
        return expanderName(device);
    if (type == "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE")
        return bareDriveName(device);
    return std::string();
}

// The search starts at the controller above the device, not at the device, so the hit may be a
// sibling or lie in another branch under the same controller. Without a controller above, it
// covers only what can be reached downwards from the device itself.
std::string CKWTPresenter::findAssociatedDevice(MetaAttributeMap criteria, Common::shared_ptr<Core::Device> device)
{
    if (device.isNull())
        return std::string();
    Core::DeviceFinder finder(__getController(device));
    // The criteria all go into one finder before the single search, each as a name and value pair;
    // an empty map adds none.
    for (const auto& criterion : criteria)
        finder.AddAttribute(Core::Attribute(criterion.first, criterion.second));
    Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    // The root of the device tree is not an association worth naming, so it is treated like a
    // search without a hit. kavuMetaValue reacts to the empty result by showing the raw text.
    if (found.isNull() || typeOf(found) == "ATTR_VALUE_TYPE_MOD_ROOT")
        return std::string();
    return marketingName(found);
}

} // namespace KVXSDL_PRIVATE
