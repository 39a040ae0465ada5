#include "operations/config/arrays/creation/WriteCreateArrayAndR0.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "core/filters/FilterRefusal.h"
#include "transport/bmic/BMICDevice.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
namespace Names = Interface::KAVUMod::Capability;
namespace Status = Interface::KAVUMod::OperationReturn;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* CreateArrayName = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
constexpr const char* CreateLogicalDriveName = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;

// The interfaces offered, in the order of preference.
constexpr const char* Interfaces[] = {
    "ATTR_VALUE_INTERFACE_SAS_SSD",     "ATTR_VALUE_INTERFACE_SAS",          "ATTR_VALUE_INTERFACE_SATA_SSD",
    "ATTR_VALUE_INTERFACE_SATA",        "ATTR_VALUE_INTERFACE_SAS_LOGICAL", "ATTR_VALUE_INTERFACE_SATA_LOGICAL",
    "ATTR_VALUE_INTERFACE_PARALLEL",
};

// Drive statuses that keep an unassigned drive out of the offer.
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_SIZE_NOT_VALID",
};

bool offeredStatus(const Core::Device& drive, bool predictive)
{
    const std::string status = drive.getValueFor("ATTR_NAME_STATUS");
    for (const char* refused : RefusedStatuses)
        if (status == refused)
            return false;
    return !(predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
}

// The unique ids and the most drives the capability offers.
void offeredDrives(const CapabilityPtr& root, std::set<std::string>& ids, unsigned long long& most)
{
    for (auto c = root->beginChild(); c != root->endChild(); ++c)
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            for (auto d = (*i)->beginChild(); d != (*i)->endChild(); ++d) {
                most = Common::toQWord((*d)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
                for (auto drive = (*d)->beginChild(); drive != (*d)->endChild(); ++drive)
                    ids.insert((*drive)->getValueFor(ATTR_NAME_UNIQUE_ID));
            }
}

} // namespace

std::string WriteCreateArrayAndR0::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0;
}

Common::shared_ptr<Core::Filter> WriteCreateArrayAndR0::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterCreateArray>());
}

Common::shared_ptr<Core::Capability> WriteCreateArrayAndR0::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const DevicePtr controller = storageSystemFinder(device);
    if (!controller)
        return root;
    const unsigned long long logicalDrives = logicalDriveFinder(device).size();
    const auto* transport = dynamic_cast<const BMICDevice*>(controller.get());
    const unsigned short units = transport != nullptr ? transport->maxLogicalUnits() : 0;
    const Core::DeviceList unassigned = Schema::devicesDown(
        controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}});
    // Counted over every unassigned drive, in unsigned arithmetic.
    const unsigned most = static_cast<unsigned>(
        std::min<unsigned long long>(unassigned.size(), static_cast<unsigned>(units - logicalDrives)));
    const bool predictive = controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                          "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    const CapabilityPtr interfaces(new CapabilityClass("ATTR_NAME_INTERFACE", Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                       Names::ATTR_VALUE_CARDINALITY_SINGLE,
                                                       Names::ATTR_VALUE_ACTION_NONE,
                                                       Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    bool any = false;
    for (const char* interface : Interfaces) {
        const CapabilityPtr drives = Args::driveClass(1, most, 0);
        bool offered = false;
        for (const DevicePtr& drive : unassigned) {
            if (drive->getValueFor("ATTR_NAME_INTERFACE") != interface || !offeredStatus(*drive, predictive))
                continue;
            drives->Subscribe(Args::instance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), false));
            offered = true;
        }
        if (!offered)
            continue;
        const CapabilityPtr choice = Args::instance(interface, !any);
        choice->Subscribe(drives);
        interfaces->Subscribe(choice);
        any = true;
    }
    if (any)
        root->Subscribe(interfaces);
    return root;
}

void WriteCreateArrayAndR0::CreateArray(Common::shared_ptr<Core::Device> controller, const std::string& uniqueId,
                                        Core::OperationReturn& result)
{
    const Common::shared_ptr<Core::DeviceOperation> creation = controller->getOperation(CreateArrayName);
    if (!creation) {
        // Both operations share one filter, so this is not expected while
        // this one is offered.
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    creation->SetArgument(
        Core::DeviceOperation::Argument(ACTION_ABSOLUTE, Core::Attribute(ATTR_NAME_UNIQUE_ID, uniqueId)));
    result = controller->perform(creation);
    if (result)
        m_createdArrayNumbers.push_back(result.getValueFor("ATTR_NAME_ARRAY_NUMBER"));
}

Core::OperationReturn WriteCreateArrayAndR0::CreateRaid0LogicalDrives(Common::shared_ptr<Core::Device> controller,
                                                                      Core::OperationReturn result)
{
    for (std::size_t i = 0; result && i < m_createdArrayNumbers.size(); ++i) {
        // The array just made joins the logical side with its operations.
        controller->Reenumerate(LogicalReenumeratePredicate());
        const std::string& number = m_createdArrayNumbers[i];
        const Core::DeviceList arrays = Schema::devicesDown(
            controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_ARRAY_NUMBER", number.c_str()}});
        if (arrays.empty() || !arrays.front()->hasOperation(CreateLogicalDriveName))
            continue;
        const DevicePtr array = arrays.front();
        const Common::shared_ptr<Core::DeviceOperation> creation = array->getOperation(CreateLogicalDriveName);
        creation->setDefaultArguments(array);
        result = array->perform(creation);
    }
    return result;
}

Core::OperationReturn WriteCreateArrayAndR0::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    m_createdArrayNumbers.clear();
    const DevicePtr self = controller.getDevicePtr();
    std::vector<std::string> drives;
    Args::forEachDriveId(*this, [&](const std::string& id) {
        // An id that names no device is passed over.
        if (const DevicePtr found = Args::deviceWithId(self, id))
            drives.push_back(found->getValueFor(ATTR_NAME_UNIQUE_ID));
        return true;
    });
    if (!drives.empty()) {
        // What the filter and the capability offer, asked before the first
        // array is made, so that a drive refused later leaves no array
        // made before it.
        std::set<std::string> offered;
        unsigned long long most = 0;
        offeredDrives(getCapabilityPtr(self), offered, most);
        if (!refusedByFilter(FilterCreateArray().applyImpl(self), result)) {
            std::set<std::string> distinct;
            for (const std::string& id : drives)
                if (offered.count(id) == 0 || !distinct.insert(id).second)
                    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                                         ATTR_NAME_UNIQUE_ID, result);
            if (result && drives.size() > most)
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID,
                                                     result);
        }
    }
    for (std::size_t i = 0; result && i < drives.size(); ++i)
        CreateArray(self, drives[i], result);
    // A failed logical-drive creation is the operation's failure.
    if (result)
        result = CreateRaid0LogicalDrives(self, result);
    result.Receive(Core::Attribute("ATTR_NAME_ARRAYS_CREATED_COUNT", std::to_string(m_createdArrayNumbers.size())));
    return result;
}

} // namespace Operations
