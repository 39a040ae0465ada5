// The operation's name, its availability filter and its argument
// description.
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"

#include "core/capabilities/Capability.h"
#include "schema/search/DevicesDown.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "core/devicemodel/DeviceType.h"

#include <cstdint>

namespace Operations {

namespace {

using Core::isType;

namespace Names = Interface::FlashMod::SEP;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Cap = Interface::KAVUMod::Capability;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

bool isSep(const Core::Device& device) { return isType(device, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP); }

bool flashable(const Common::shared_ptr<Core::Device>& sep)
{
    return WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(sep) &&
           WriteFlashSEPFirmware::checkSEPFWVersion(sep);
}

Core::DeviceList sepsBelow(const Common::shared_ptr<Core::Device>& device)
{
    return Schema::devicesDown(device, {{ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP}});
}

class WriteFlashSEPFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn unavailable;
        unavailable = ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        if (!device)
            return unavailable;
        const Common::shared_ptr<Core::Device> storageSystem = storageSystemFinder(device);
        Core::FilterReturn result = SepFlashAvailability::storageSystemAllows(device, storageSystem);
        if (!result)
            return result;
        const bool sep = isSep(*device);
        if (!sep && !isType(*device, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
            !isType(*device, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA))
            return unavailable;
        if (sep) {
            if (!WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(device))
                return result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE;
            if (!WriteFlashSEPFirmware::checkSEPFWVersion(device))
                return result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION;
        } else {
            bool any = false;
            for (const Common::shared_ptr<Core::Device>& below : sepsBelow(device))
                if ((any = flashable(below)))
                    break;
            if (!any)
                return result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION;
        }
        if (!SepFlashAvailability::isHba(storageSystem) && !SepFlashAvailability::controllerFirmwareAllows(storageSystem))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        return result;
    }
};

Common::shared_ptr<Core::Capability> classOf(const char* name, const char* type, const char* cardinality,
                                             const char* range)
{
    return Common::shared_ptr<Core::Capability>(
        new CapabilityClass(name, type, cardinality, Cap::ATTR_VALUE_ACTION_ABSOLUTE, range));
}

Common::shared_ptr<Core::Capability> closedChoice(const char* name)
{
    return classOf(name, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                   Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
}

void addInstance(Core::Capability& node, const Core::AttributeValue& value, bool isDefault, bool isCurrent)
{
    node.Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
}

} // namespace

std::string WriteFlashSEPFirmware::nameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_FLASH_SEP_FIRMWARE;
}

Common::shared_ptr<Core::Filter> WriteFlashSEPFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashSEPFirmwareFilter>());
}

void WriteFlashSEPFirmware::setFlashOption(Common::shared_ptr<Core::Capability> node, std::string productId,
                                           bool behindController)
{
    if (!node || !FlashProducts::isResetOption(productId))
        return;
    Common::shared_ptr<Core::Capability> reset = closedChoice(Names::ATTR_NAME_RESET_SEP);
    addInstance(*reset, Names::ATTR_VALUE_RESET_SEP_TRUE, false, false);
    addInstance(*reset, Names::ATTR_VALUE_RESET_SEP_FALSE, true, false);
    node->Subscribe(reset);
    if (!behindController)
        return;
    Common::shared_ptr<Core::Capability> hotPlug = closedChoice(Names::ATTR_NAME_DISABLE_HOTPLUG_EVENTS);
    addInstance(*hotPlug, Names::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE, true, false);
    addInstance(*hotPlug, Names::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, false, false);
    node->Subscribe(hotPlug);
}

Common::shared_ptr<Core::Capability> WriteFlashSEPFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device)
        return root;
    const Common::shared_ptr<Core::Device> storageSystem = storageSystemFinder(device);
    const bool behindController = storageSystem && isType(*storageSystem, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Common::shared_ptr<Core::Capability> fileName =
        classOf(Interface::FlashMod::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE,
                Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    addInstance(*fileName, "", true, false);

    if (!isType(*device, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !isType(*device, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
        root->Subscribe(fileName);
        setFlashOption(root, getFlashProductID(device), behindController);
        return root;
    }

    Common::shared_ptr<Core::Capability> productIds = closedChoice(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID);
    Common::shared_ptr<Core::Capability> uniqueIds =
        classOf(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                Cap::ATTR_VALUE_CARDINALITY_MULTIPLE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const Core::DeviceList seps = sepsBelow(device);
    Common::map<std::string, uint16_t> perProduct;
    for (const Common::shared_ptr<Core::Device>& sep : seps)
        ++perProduct[SepUtils::getProductId(sep)];
    uint16_t total = 0;
    bool anyProduct = false, anyUnique = false;
    for (const auto& product : perProduct) {
        uint16_t count = 0;
        for (const Common::shared_ptr<Core::Device>& sep : seps) {
            if (SepUtils::getProductId(sep) != product.first || !flashable(sep))
                continue;
            addInstance(*uniqueIds, sep->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID), false, false);
            anyUnique = true;
            ++count;
        }
        if (count == product.second) {
            Common::shared_ptr<Core::Capability> instance(new CapabilityInstance(product.first, false, false));
            productIds->Subscribe(instance);
            setFlashOption(instance, product.first, behindController);
            anyProduct = true;
        }
        total = static_cast<uint16_t>(total + count);
    }
    if (anyProduct) {
        addInstance(*productIds, "UNKNOWN", false, false);
        root->Subscribe(productIds);
    }
    if (anyUnique)
        root->Subscribe(uniqueIds);
    if (anyProduct || anyUnique) {
        root->Subscribe(fileName);
        Common::shared_ptr<Core::Capability> parallel =
            classOf(Names::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                    Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
        addInstance(*parallel, static_cast<uint16_t>(0), true, false);
        parallel->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(total)));
        parallel->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", "0"));
        root->Subscribe(parallel);
        Common::shared_ptr<Core::Capability> flashType = closedChoice(Names::ATTR_NAME_FLASH_TYPE);
        addInstance(*flashType, Names::ATTR_VALUE_FLASH_TYPE_SERIAL, true, true);
        addInstance(*flashType, Names::ATTR_VALUE_FLASH_TYPE_PARALLEL, false, false);
        root->Subscribe(flashType);
    }
    return root;
}

} // namespace Operations
