// A scripted array controller in trouble, for the status messages of the
// diagnostic report: a drive that failed, a logical drive running degraded
// (interim recovery) in its array, and a storage enclosure whose fans are
// degraded, beside a healthy drive. Every device answers the diagnostic
// read with one identify section, so each gets a device node of its own.
#pragma once

#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <map>
#include <string>

namespace Sim {

// Handles to the six devices placed below the root, so that a test can reach one without walking
// the tree. The array, the two drives and the enclosure are children of the controller; the
// logical drive is a child of the array.
struct ScriptedStatusMachine {
    Common::shared_ptr<Core::Device> controller, array, logicalDrive, failedDrive, healthyDrive, enclosure;
};

// Builds the machine below `root`, its controller identified by `serial`.
inline ScriptedStatusMachine buildScriptedStatusMachine(ScriptedDiagnosticTree& tree,
                                                        const Common::shared_ptr<Core::Device>& root,
                                                        const std::string& serial)
{
    // Makes one device and hangs it below `parent`; the result is returned so that it can be the
    // parent of the next. The attributes come by value because looking up the type with [] needs a
    // map that is not const.
    auto add = [&tree](const Common::shared_ptr<Core::Device>& parent, std::map<std::string, std::string> attributes) {
        Common::map<std::string, Core::AttributeValue> descriptor;
        descriptor["ATTR_NAME_NAME"] = Core::AttributeValue(std::string("IDENTIFY"));
        Common::shared_ptr<Core::AttributeComposite> identify(
            new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue(descriptor)));
        std::map<std::string, ScriptedDiagnosticRead> reads;
        // The device's own type is handed to its scripted read, with the identify structure made
        // just above. Each call makes a new structure, so no two devices share one.
        reads["OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"] =
            ScriptedDiagnosticTree::diagnosticRead(attributes["ATTR_NAME_TYPE"], {identify});
        const Common::shared_ptr<Core::Device> made = tree.device(attributes, reads);
        parent->receive(made);
        return made;
    };
    ScriptedStatusMachine machine;
    // The controller has to come first, since later calls use it as parent. Its serial also begins
    // the ids below it: with "S1" the array is "S1-A", the logical drive "S1-LD1", the drives
    // "S1-PD1" and "S1-PD2" and the enclosure "S1-E1".
    machine.controller = add(root, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                    {"ATTR_NAME_UNIQUE_ID", serial},
                                    {"ATTR_NAME_MARKETING_NAME", "Stellix A1"},
                                    {"ATTR_NAME_SLOT", "3"},
                                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    machine.array = add(machine.controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                                             {"ATTR_NAME_UNIQUE_ID", serial + "-A"},
                                             {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                             {"ATTR_NAME_ALIGNMENT_SIZE", "262144"}});
    machine.logicalDrive = add(machine.array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                               {"ATTR_NAME_UNIQUE_ID", serial + "-LD1"},
                                               {"ATTR_NAME_LOGICAL_DRIVE_NUMBER", "1"},
                                               {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INTERIM_RECOVERY"},
                                               {"ATTR_NAME_DATA_OFFSET", "2048"}});
    // The bay text goes into both the id and the bay attribute, so two drives need different bays
    // to keep their ids apart. Port and box are the same for both.
    const auto drive = [&](const std::string& bay, const std::string& status) {
        return add(machine.controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                        {"ATTR_NAME_UNIQUE_ID", serial + "-PD" + bay},
                                        {"ATTR_NAME_PORT", "1I"},
                                        {"ATTR_NAME_BOX", "1"},
                                        {"ATTR_NAME_BAY", bay},
                                        {"ATTR_NAME_STATUS", status}});
    };
    machine.failedDrive = drive("1", "ATTR_VALUE_STATUS_FAILED");
    machine.healthyDrive = drive("2", "ATTR_VALUE_STATUS_OK");
    // No overall status is given here: the enclosure carries a fan status and a temperature
    // status, and only the first is degraded.
    machine.enclosure = add(machine.controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"},
                                                 {"ATTR_NAME_UNIQUE_ID", serial + "-E1"},
                                                 {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_DEGRADED"},
                                                 {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_OK"}});
    return machine;
}

} // namespace Sim
