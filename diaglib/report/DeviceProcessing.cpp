// One framework device, and everything below it, as report nodes: which
// devices are reported, their diagnostic and configuration reads, the
// device node with its sections, the bare nodes, the order of the
// children, and the progress told on the way.
#include "diaglib/report/CReportGenerator.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/attributes/Attribute.h"
#include "core/search/DeviceFinder.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/ReportVocabulary.h"

#include <cctype>
#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

using Device = Common::shared_ptr<Core::Device>;

constexpr const char* kDiagnosticRead = "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
constexpr const char* kConfigurationRead = "OPERATION_READ_CONFIGURATION_DATA";
constexpr const char* kExtraInfoRead = "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO";

// Decides by the interface value alone; any interface other than these two counts as not
// solid-state.
bool isSolidState(const Device& drive)
{
    const std::string interface = drive->getValueFor("ATTR_NAME_INTERFACE");
    return interface == "ATTR_VALUE_INTERFACE_SAS_SSD" || interface == "ATTR_VALUE_INTERFACE_SATA_SSD";
}

// A host bus adapter takes part in the wear report when a drive behind it
// is a solid-state one.
bool hasSolidStateDrive(const Device& adapter)
{
    Core::DeviceFinder finder(adapter);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string(
                                                              "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"))));
    // The search goes down the adapter's subtree and matches just the one drive type set above.
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    for (const Device& drive : drives)
        if (isSolidState(drive))
            return true;
    return false;
}

// The result of the named operation run with no argument; an empty result
// when the device offers none.
Core::OperationReturn performRead(const Device& device, const char* name)
{
    const Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    if (operation.isNull())
        return Core::OperationReturn();
    return device->perform(operation);
}

// Takes the first attribute that holds a non-null decoded structure and ignores the rest. A null
// result tells ProcessDevice that there is nothing to build a node from.
CReportGenerator::CompositePtr firstStructure(const Core::OperationReturn& result)
{
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        if (it->second.holds<CReportGenerator::CompositePtr>() &&
            !it->second.get<CReportGenerator::CompositePtr>().isNull())
            return it->second.get<CReportGenerator::CompositePtr>();
    return CReportGenerator::CompositePtr();
}

// The copied list keeps the loops in processChildren off the device's own iterators while reads
// run further down.
std::vector<Device> childrenOf(const Device& device)
{
    std::vector<Device> children;
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        children.push_back(*it);
    return children;
}

// The cast matters because std::isdigit is undefined for negative values, which a plain char can
// hold.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Two-character ports ("1I", "2E", "12"): numbers among themselves, a port
// with a number second after one with a letter, and a port ending in "E"
// after one ending in another letter.
bool twoCharacterPortFirst(const std::string& a, const std::string& b)
{
    // Both texts must have two characters and must differ; PhysicalDriveSortPredicate checks this
    // before calling.
    const bool aDigit = isDigit(a[1]);
    const bool bDigit = isDigit(b[1]);
    if (aDigit && bDigit)
        return a < b;
    // With "1I" and "12" only the second ends in a digit, so "1I" goes first.
    if (aDigit != bDigit)
        return bDigit;
    // "1I" goes before "2I": with equal endings the first character decides.
    if (a[1] == b[1])
        return static_cast<signed char>(a[0]) < static_cast<signed char>(b[0]);
    // The ending outranks the first character, so "2I" goes before "1E".
    return a[1] != 'E';
}

} // namespace

bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b)
{
    if (!a->hasAttribute("ATTR_NAME_PORT") || !b->hasAttribute("ATTR_NAME_PORT"))
        return true;
    const std::string portA = a->getValueFor("ATTR_NAME_PORT");
    const std::string portB = b->getValueFor("ATTR_NAME_PORT");
    if (portA != portB) {
        // Length is compared before text, which puts port "9" ahead of "10".
        if (portA.size() != portB.size())
            return portA.size() < portB.size();
        if (portA.size() != 2)
            return portA < portB;
        return twoCharacterPortFirst(portA, portB);
    }
    if (!a->hasAttribute("ATTR_NAME_BOX") || !b->hasAttribute("ATTR_NAME_BOX"))
        return true;
    const std::string boxA = a->getValueFor("ATTR_NAME_BOX");
    const std::string boxB = b->getValueFor("ATTR_NAME_BOX");
    // Boxes are compared as numbers, since as text "10" would come before "2".
    if (boxA != boxB)
        return Conversion::toNumber<int>(boxA) < Conversion::toNumber<int>(boxB);
    if (!a->hasAttribute("ATTR_NAME_BAY") || !b->hasAttribute("ATTR_NAME_BAY"))
        return true;
    return Conversion::toNumber<int>(a->getValueFor("ATTR_NAME_BAY")) <
           Conversion::toNumber<int>(b->getValueFor("ATTR_NAME_BAY"));
}

// The type is passed in rather than read from the device, which lets a failed controller be shown
// as an array controller.
PropertyPtr CReportGenerator::bareDeviceNode(const Device& device, const std::string& typeValue) const
{
    PropertyPtr node = makeProperty(CKWTPresenter::displayName("ATTR_NAME_DIAGNOSTIC_DATA"));
    node->AddAttribute(ReportKey::DeviceType, CKWTPresenter::displayValue("ATTR_NAME_TYPE", typeValue, ""));
    node->AddAttribute(ReportKey::Id, CKWTPresenter::displayValue("", device->getValueFor("ATTR_NAME_UNIQUE_ID"), ""));
    node->AddAttribute(ReportKey::MarketingName, CKWTPresenter::marketingName(device));
    return node;
}

// The node is made even when the subtree has no message, so the device node then carries an empty
// one.
PropertyPtr CReportGenerator::statusNode(const Device& device)
{
    PropertyPtr errors = makeProperty(ReportNode::Errors);
    ProcessDeviceStatus(device, errors);
    return errors;
}

void CReportGenerator::processChildren(const Device& device, const PropertyPtr& node, bool ssd)
{
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    const std::vector<Device> children = childrenOf(device);
    // Below any other type the children keep the order the device gives them. The false passed
    // down means that skipping children applies just to the device it was asked for.
    if (type != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" && type != "ATTR_VALUE_TYPE_HBA") {
        for (const Device& child : children)
            ProcessDevice(child, node, false, ssd);
        return;
    }
    // Arrays first, in their own order; then the rest by port, box and bay.
    Common::list<Device> others;
    for (const Device& child : children) {
        if (child->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_ARRAY")
            ProcessDevice(child, node, false, ssd);
        else
            others.push_back(child);
    }
    // Sorting waits until the arrays are done, so a drive directly below the controller follows
    // all arrays whatever its port.
    Common::sort(others.begin(), others.end(), PhysicalDriveSortPredicate);
    for (const Device& child : others)
        ProcessDevice(child, node, false, ssd);
}

// Chooses how the device is read, tells the progress, builds and attaches its node, and then
// descends through processChildren, which calls back here for each child.
void CReportGenerator::ProcessDevice(Common::shared_ptr<Core::Device> device, PropertyPtr parent, bool skip,
                                     bool ssd)
{
    if (device.isNull() || parent.isNull())
        return;
    const Device root = SDLGlobals.m_pRoot;
    // The root gets no node of its own; its children are reported straight under the given parent.
    if (!root.isNull() && device.get() == root.get()) {
        if (!skip)
            processChildren(device, parent, ssd);
        return;
    }

    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    // Membership in reportedTypes is needed for any node at all; the two wear report sets matter
    // only when `ssd` is set.
    const bool inReported = reportedTypes.find(type) != reportedTypes.end();
    bool readInFull = ssdReadTypes.find(type) != ssdReadTypes.end();
    bool bareNode = ssdShellTypes.find(type) != ssdShellTypes.end();
    // In the wear report a drive is either read in full or left out, never shown bare. An adapter
    // without a solid-state drive behind it loses both forms, while one with such a drive keeps
    // what the sets say.
    if (ssd && readInFull) {
        if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" || type == "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE") {
            readInFull = isSolidState(device);
            bareNode = false;
        } else if (type == "ATTR_VALUE_TYPE_HBA" && !hasSolidStateDrive(device)) {
            readInFull = bareNode = false;
        }
    }

    // Holds the reporter's latest answer and stays true without a reporter. Once false, this
    // device's node is not attached and its children are not visited.
    bool goOn = true;
    bool topLevel = false;
    if (reporter != nullptr) {
        // A device directly under the root starts a new controller, so the per-controller name and
        // counters are reset before the first progress call.
        if (device->hasParent() && !root.isNull() && device->pParent().get() == root.get()) {
            topLevel = true;
            controllerName = CKWTPresenter::marketingName(device);
            controllerDevicesDone = 0;
            controllerDeviceTotal = DeviceCount(device, "");
        }
        // This call comes before the device is counted, so the first reported device is announced
        // with reportDevicesDone still at its starting value.
        goOn = reportProgress();
        if (inReported)
            ++reportDevicesDone;
    }

    // Stays the parent when no node is made, so the children of an unreported device hang under
    // its nearest reported ancestor.
    PropertyPtr current = parent;
    const bool hasDiagnosticRead = device->hasOperation(kDiagnosticRead);
    if (goOn && inReported && (hasDiagnosticRead || type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER")) {
        // Must be set before the conversions below, which look up meanings for this device. The
        // recursion into the children overwrites it, so all conversion for this device has to be
        // finished by then.
        currentDevice = device;
        const std::string name = CKWTPresenter::marketingName(device);
        progressText = name;
        if (reporter != nullptr)
            goOn = reportProgress();
        ++controllerDevicesDone;

        // Tells a node built here from `current` still being the parent; without it the parent
        // could be added as its own child.
        bool made = false;
        if (!hasDiagnosticRead) {
            // A failed controller answers no reads: its node says what it is
            // and carries its messages.
            current = bareDeviceNode(device, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
            current->AddChild(statusNode(device));
            made = true;
        } else if (!ssd || readInFull) {
            const Core::OperationReturn result = performRead(device, kDiagnosticRead);
            if (goOn) {
                const CompositePtr structure = firstStructure(result);
                if (!structure.isNull()) {
                    current = createProperty(structure, true);
                    current->AddAttribute(ReportKey::Id,
                                          CKWTPresenter::displayValue("", device->getValueFor("ATTR_NAME_UNIQUE_ID"), ""));
                    current->AddAttribute(ReportKey::MarketingName, name);
                    // The messages are added before the decoded sections, so they come first among
                    // the node's children.
                    current->AddChild(statusNode(device));
                    for (auto it = structure->beginChild(); it != structure->endChild(); ++it)
                        ProcessAttribute(*it, current);
                    if (device->hasOperation(kConfigurationRead)) {
                        progressText = name + " (Getting Configuration Metadata)";
                        // The answer is weighed further down: on false the workload figures are
                        // not read and the finished node is not attached.
                        if (reporter != nullptr)
                            goOn = reportProgress();
                        const Core::OperationReturn configuration = performRead(device, kConfigurationRead);
                        const Core::AttributeValue data = configuration.getPublicValueFor("ATTR_NAME_DIAGNOSTIC_DATA");
                        // The value is taken out only after its type is checked; anything else
                        // leaves a null pointer, and the node keeps just its diagnostic sections.
                        const CompositePtr metadata =
                            data.holds<CompositePtr>() ? data.get<CompositePtr>() : CompositePtr();
                        if (!metadata.isNull()) {
                            // The configuration sections join the diagnostic ones as children of
                            // the same node.
                            for (auto it = metadata->beginChild(); it != metadata->endChild(); ++it)
                                ProcessAttribute(*it, current);
                        }
                    }
                    made = true;
                }
                if (goOn && device->hasOperation(kExtraInfoRead))
                    AddWorkloadInformation(device, current);
            }
        } else if (bareNode) {
            current = bareDeviceNode(device, type);
            made = true;
        }
        // Attaching comes last, so a stop during the reads leaves no partly filled node in the
        // tree.
        if (goOn && made)
            parent->AddChild(current);
    }

    if (goOn && !skip)
        processChildren(device, current, ssd);
    // The flag is set only with a reporter. This call follows the whole subtree, so the reporter
    // sees the controller's counters after its last device, even when the walk was stopped.
    if (topLevel)
        reportProgress();
}

} // namespace KVXSDL_PRIVATE
