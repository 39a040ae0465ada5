#include "operations/diagnostics/performance/ReadPMSData.h"

#include "common/text/Conversion.h"
#include "common/containers/Map.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/diagnostics/performance/ControllerHasLogicalDrives.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/performance/SamplePMSData.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"

namespace Operations {

namespace {

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

constexpr const char* ResetArgument = "ATTR_NAME_RESET_PMS_COUNTERS";
constexpr const char* ResetTrue = "ATTR_VALUE_RESET_PMS_COUNTERS_TRUE";
constexpr const char* ResetFalse = "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE";
constexpr const char* DataTypeArgument = "ATTR_NAME_PMS_DATA_TYPE";
constexpr const char* Averages = "ATTR_VALUE_PMS_DATA_TYPE_AVERAGES";
constexpr const char* Raw = "ATTR_VALUE_PMS_DATA_TYPE_RAW";

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* AssociationName = "ATTR_NAME_ASSOCIATION";

class ReadPMSDataFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        requireLogicalDrives(device, result);
        return result;
    }
};

CompositePtr composite(const char* name, const char* type, const AttributeMap& association,
                       const PmsSample::Counters& counters)
{
    AttributeMap map;
    map[TypeName] = Core::AttributeValue(type);
    map[AssociationName] = Core::AttributeValue(association);
    for (const auto& counter : counters)
        map[counter.first] = Core::AttributeValue(Conversion::toString(counter.second));
    return CompositePtr(new Core::AttributeComposite(name, Core::AttributeValue(map)));
}

// The texts of `attribute` of the devices of `type` at and below `start`.
Common::CompoundList numbersOf(const Common::shared_ptr<Core::Device>& start, const char* type, const char* attribute)
{
    Common::CompoundList numbers(false);
    if (!start)
        return numbers;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(TypeName, type));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const auto& device : found)
        if (device && device->hasAttribute(attribute))
            numbers.Add(device->getValueFor(attribute));
    return numbers;
}

// The flags word of the two arguments; an argument problem in `result`
// otherwise (only the first one).
uint32_t requestFlags(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    uint32_t flags = PmsSample::AlwaysSet;
    if (!operation.hasArgument(ResetArgument)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", ResetArgument, result);
        return flags;
    }
    if (!operation.hasArgument(DataTypeArgument)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", DataTypeArgument, result);
        return flags;
    }
    const std::string reset = operation.getArgValue(ResetArgument);
    if (reset == ResetTrue) {
        flags |= PmsSample::ResetCounters;
    } else if (reset != ResetFalse) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ResetArgument, result);
        return flags;
    }
    const std::string type = operation.getArgValue(DataTypeArgument);
    if (type == Raw)
        flags |= PmsSample::RawCounts;
    else if (type != Averages)
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", DataTypeArgument, result);
    return flags;
}

} // namespace

std::string ReadPMSData::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_PMS_DATA;
}

Common::shared_ptr<Core::Filter> ReadPMSData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadPMSDataFilter>());
}

Common::shared_ptr<Core::Capability> ReadPMSData::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> reset = PolicyCapability::closedStringClass(ResetArgument);
    PolicyCapability::addInstance(*reset, ResetTrue, false, false);
    PolicyCapability::addInstance(*reset, ResetFalse, true, false);
    Common::shared_ptr<Core::Capability> type = PolicyCapability::closedStringClass(DataTypeArgument);
    PolicyCapability::addInstance(*type, Averages, true, false);
    PolicyCapability::addInstance(*type, Raw, false, false);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(reset);
    root->Subscribe(type);
    return root;
}

CompositePtr ReadPMSData::sampleTree(const PmsSample::View& sample, const std::string& uniqueId,
                                     unsigned short maxLogicalUnits, unsigned short maxPhysicalUnits,
                                     const Common::CompoundList& logicalDrives,
                                     const Common::CompoundList& physicalDrives)
{
    AttributeMap controller;
    controller["ATTR_NAME_UNIQUE_ID"] = Core::AttributeValue(uniqueId);
    CompositePtr tree = composite("ATTR_NAME_PMS_DATA", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", controller,
                                  PmsSample::controllerCounters(sample));
    for (unsigned i = 0; i < maxLogicalUnits; ++i) {
        PmsSample::Counters counters;
        if (!logicalDrives.contains(Conversion::toString(i)) || !PmsSample::volumeCounters(sample, i, counters))
            continue;
        AttributeMap association;
        association[TypeName] = Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE");
        association["ATTR_NAME_DRIVE_NUMBER"] = Core::AttributeValue(static_cast<uint16_t>(i));
        tree->Receive(composite("ATTR_NAME_PMS_VOLUME_DATA", "ATTR_VALUE_TYPE_LOGICAL_DRIVE", association, counters));
    }
    if (sample.layout.otherConversionLength == 0)
        return tree;
    for (unsigned j = 0; j < maxPhysicalUnits; ++j) {
        PmsSample::Counters counters;
        if (!physicalDrives.contains(Conversion::toString(j)) || !PmsSample::physicalCounters(sample, j, counters))
            continue;
        AttributeMap association;
        association["ATTR_NAME_DEVICE_NUMBER"] = Core::AttributeValue(static_cast<uint16_t>(j));
        tree->Receive(
            composite("ATTR_NAME_PMS_PHYSICAL_DATA", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", association, counters));
    }
    return tree;
}

Core::OperationReturn ReadPMSData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const uint32_t flags = requestFlags(*this, result);
    if (!result)
        return result;
    const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    const Common::CompoundList logicalDrives =
        numbersOf(self, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "ATTR_NAME_DRIVE_NUMBER");
    const Common::CompoundList physicalDrives =
        numbersOf(self, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_NAME_DEVICE_NUMBER");
    SamplePMSData sample(flags);
    if (!DeviceCommandReturn::executeCommand(sample, controller, result))
        return result;
    const CompositePtr tree =
        sampleTree(sample.sample(), controller.getValueFor("ATTR_NAME_UNIQUE_ID"), sample.maxLogicalUnits(),
                   sample.maxPhysicalUnits(), logicalDrives, physicalDrives);
    Core::AttributePublisher::Publish(result, Core::Attribute("ATTR_NAME_PMS_DATA", Core::AttributeValue(tree)), false);
    return result;
}

} // namespace Operations
