/*
 * Turns a controller's name, slot and blade slot into display texts: the outputs are first reset
 * to their defaults, then the slot value and the bay choose one of five wordings.
 */
#include "diaglib/report/ControllerSlotLabel.h"

namespace KVXSDL_PRIVATE {

void _GetControllerSlotLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& isEmbedded,
                                        std::string& slot, std::string& location, std::string& label)
{
    // Every output is set before the early return, so a caller that reuses its variables sees
    // nothing of the previous controller.
    location = "Unknown";
    slot.clear();
    label.clear();
    isEmbedded = false;
    if (!controller || !controller->hasAttribute("ATTR_NAME_MARKETING_NAME") ||
        !controller->hasAttribute("ATTR_NAME_SLOT"))
        return;
    const std::string name = controller->getValueFor("ATTR_NAME_MARKETING_NAME");
    const std::string slotValue = controller->getValueFor("ATTR_NAME_SLOT");
    // A blade slot of "0" counts as not being in a bay.
    const bool inBay = controller->hasAttribute("ATTR_NAME_BLADE_SLOT") &&
                       controller->getValueFor("ATTR_NAME_BLADE_SLOT") != "0";
    const std::string bay = inBay ? controller->getValueFor("ATTR_NAME_BLADE_SLOT") : std::string();

    // Only the label changes here; slot stays empty and location stays "Unknown", even for a
    // controller in a bay.
    if (slotValue == "ATTR_VALUE_SLOT_UNKNOWN") {
        label = name + " in Unknown Slot";
    } else if (slotValue == "0") {
        isEmbedded = true;
        if (inBay) {
            label = name + " in Blade Bay " + bay + " : Embedded (Slot 0)";
            location = "Blade Bay " + bay + " Embedded (Slot 0)";
            // Bay 3 gives "3:0" here, while outside a bay the slot is plain "0".
            slot = bay + ":0";
        } else {
            label = "Embedded " + name + " (Slot 0)";
            location = "Embedded";
            slot = "0";
        }
    } else if (inBay) {
        label = name + " in Blade Bay " + bay + " : Slot " + slotValue;
        location = "Blade Bay " + bay + " : Slot " + slotValue;
        slot = bay + ":" + slotValue;
    } else {
        label = name + " in Slot " + slotValue;
        location = "Slot " + slotValue;
        slot = slotValue;
    }
}

} // namespace KVXSDL_PRIVATE
