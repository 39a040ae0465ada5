/*
 * Decides from attributes already on the device whether it can be asked, then turns the slot text
 * into a number and looks that up together with the subsystem identifier. The filter and the visit
 * share no state except those attributes, so slot and subsystem identifier have to be on the
 * controller before this runs. The firmware family is not checked by the filter, yet it changes
 * how the slot text is read.
 */
#include "operations/info/controller/ReadArrayControllerBootableStatus.h"

#include "common/text/Conversion.h"
#include "core/attributes/AttributePublisher.h"
#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"
#include "transport/boot/BootRecords.h"
#include "transport/boot/PlatformVariables.h"

#include <cctype>

namespace Operations {

namespace {

constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

class ReadArrayControllerBootableStatusFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
            result = NotApplicable;
            return result;
        }
        // Tested after the device type, so a device that is no array controller gets the
        // not-applicable reason on every system.
        if (!Interface::SysMod::System::IsLegacyEVSupported()) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED";
            return result;
        }
        if (!device->hasAttribute("ATTR_NAME_SLOT") || !device->hasAttribute("ATTR_NAME_SUBSYSTEM_ID") ||
            device->hasAttributeAndIs("ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN") ||
            device->hasAttribute("ATTR_NAME_CABINET"))
            result = NotApplicable;
        return result;
    }
};

} // namespace

Common::shared_ptr<Core::Filter> ReadArrayControllerBootableStatus::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerBootableStatusFilter());
}

bool ReadArrayControllerBootableStatus::slotNumberOf(const std::string& slotText, const std::string& firmwareFamily,
                                                     unsigned char& slot)
{
    // Works on a copy because the family's extra character is cut off: "3A" becomes "3". A
    // one-character text is left whole, so the cut cannot empty it.
    std::string text = slotText;
    if (firmwareFamily == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK" && text.size() > 1)
        text.pop_back();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    // Blanks alone or a lone "+" end here; otherwise the digit loop would not run and the text
    // would pass as slot 0.
    if (at == text.size())
        return false;
    unsigned value = 0;
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at])))
            return false;
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        // Tested after each digit, so the value cannot grow past 2559 and overflow. "256" goes 2,
        // 25, 256 and fails; "255" passes.
        if (value > 255)
            return false;
    }
    slot = static_cast<unsigned char>(value);
    return true;
}

Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const unsigned int subsystemId =
        Conversion::toNumber<unsigned int>(controller.getValueFor("ATTR_NAME_SUBSYSTEM_ID"));
    unsigned char slot = 0;
    // The lookup runs only for a slot text that parsed. Any other text still publishes the FALSE
    // value.
    const bool boots =
        slotNumberOf(controller.getValueFor("ATTR_NAME_SLOT"),
                     controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"), slot) &&
        Core::SysMod::BootUtils::IsBootController(slot, subsystemId);
    Core::AttributePublisher::Publish(
        controller,
        Core::Attribute("ATTR_NAME_IS_BOOT_CONTROLLER",
                        boots ? "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE" : "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"),
        false);
    return result;
}

} // namespace Operations
