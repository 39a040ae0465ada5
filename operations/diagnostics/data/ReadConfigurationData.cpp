#include "operations/diagnostics/data/ReadConfigurationData.h"

#include "common/text/Conversion.h"
#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "operations/diagnostics/decoders/devices/ConfigurationAreaContent.h"
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/info/drives/ConfigurationAreaReader.h"
#include "operations/info/drives/RIS.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"

#include <cstdio>
#include <new>
#include <vector>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Ctl = Interface::StorageMod::ArrayController;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;
using SenseEnrichment::node;
// Area contents, each with the drives that hold it in the order read; the
// empty content gathers the drives not found or not identified.
using ContentGroups = Common::map<std::string, Common::list<unsigned short>>;
using CreationIds = Common::map<unsigned short, std::string>;

class ReadConfigurationDataFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || device->hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                 Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX) ||
            !device->hasAttribute(Ctl::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        } else if (Conversion::toNumber<unsigned short>(device->getValueFor(Ctl::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) == 0) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO";
        }
        return result;
    }
};

enum class AreaRead {
    Empty,   // not found, not identified, or no area: the empty content
    Read,    // the content holds the area
    Dropped, // the area could not be read, or is no area: left out
};


AreaRead readArea(Core::Device& controller, BMICDevice& transport, unsigned short number, std::string& content)
{
    content.clear();
    Core::DeviceFinder finder(controller.getDevicePtr());
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", std::to_string(number)));
    const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    auto* drive = dynamic_cast<Schema::PhysicalDrive*>(found.get());
    if (drive == nullptr)
        return AreaRead::Empty;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
    if (!Schema::PhysicalDrive::identifyPhysicalDrive(found, transport, number, identify))
        return AreaRead::Empty;
    const uint64_t blocks = RIS::getDataSize(identify);
    if (blocks == 0)
        return AreaRead::Empty;
    const ConfigurationAreaReader area(*drive, RIS::getDataLocation(identify), blocks);
    if (blocks > ReadConfigurationData::MaxAreaBytes / ConfigurationAreaReader::BlockBytes || !area.addressable())
        return AreaRead::Dropped;
    try {
        content.assign(static_cast<std::size_t>(area.areaBytes()), '\0');
    } catch (const std::bad_alloc&) {
        content.clear();
        return AreaRead::Dropped;
    }
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&content[0]);
    for (uint64_t offset = 0; offset < area.areaBytes(); offset += area.chunkBytes()) {
        if (!area.readChunk(offset, bytes + offset) ||
            (offset == 0 && !ConfigurationArea::looksLikeArea(bytes, area.chunkBytes()))) {
            content.clear();
            return AreaRead::Dropped;
        }
    }
    ConfigurationArea::clearChangingBytes(content);
    return AreaRead::Read;
}

CompositePtr structure(const char* name)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(name);
    return node(Dc::ATTR_NAME_STRUCTURE, map);
}

CompositePtr member(const char* type, unsigned long size, const std::string& name, const std::string& value)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(name);
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return node(Dc::ATTR_NAME_MEMBER, map);
}

CompositePtr createdBy(const CreationIds& ids)
{
    const CompositePtr created = structure("CREATED_BY_DATA");
    for (const auto& id : ids) {
        char name[64];
        std::snprintf(name, sizeof name, "DeviceNumber %d controller creation ID", id.first);
        created->Receive(member("char []", id.second.size(), name, id.second));
    }
    return created;
}

CompositePtr group(const std::string& content, const Common::list<unsigned short>& drives)
{
    const CompositePtr data = structure("CONFIGURATION_DATA");
    const std::vector<unsigned short> numbers(drives.begin(), drives.end());
    const unsigned long numberBytes = 2 * numbers.size();
    const CompositePtr deviceNumbers =
        member("WORD []", numberBytes, "wDeviceNumber", toNumberTypeProxyWithSize<unsigned short>(numbers.data(), numberBytes));
    for (unsigned short number : numbers) {
        AttributeMap index;
        index[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(number);
        index[Dc::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(deviceNumberAssociationBig(number));
        deviceNumbers->Receive(node(Dc::ATTR_NAME_INDEX, index));
    }
    data->Receive(deviceNumbers);
    const std::string signature = ConfigurationArea::signatureOf(content);
    if (!signature.empty())
        data->Receive(member("char []", signature.size(), "sRISSignature", signature));
    data->Receive(member("BYTE []", content.size(), "bBuffer",
                         toNumberTypeProxyWithSize<unsigned char>(
                             reinterpret_cast<const unsigned char*>(content.data()), content.size())));
    return data;
}

} // namespace

std::string ReadConfigurationData::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
}

Common::shared_ptr<Core::Filter> ReadConfigurationData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadConfigurationDataFilter>());
}

Core::OperationReturn ReadConfigurationData::visit(Schema::ArrayController& controller)
{
    return visit(controller, controller);
}

Core::OperationReturn ReadConfigurationData::visit(Core::Device& controller, BMICDevice& transport)
{
    Core::OperationReturn result;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, transport, result))
        return result;
    const Common::WireBytes answer(identify.payload.bytes(), identify.payload.size());
    const PhysicalDriveMap present = AnswerMap::DrivesPresent.read(answer, transport.maxPhysicalUnits());

    ContentGroups groups;
    CreationIds creationIds;
    std::string content;
    for (uint64_t n = 0; n < present.size(); ++n) {
        if (!present.isSet(n))
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        const AreaRead read = readArea(controller, transport, number, content);
        if (read == AreaRead::Dropped)
            continue;
        std::string id;
        if (read == AreaRead::Read && ConfigurationArea::creationIdOf(content, id))
            creationIds[number] = id;
        groups[content].push_back(number);
    }

    const CompositePtr root(new Core::AttributeComposite(Dc::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(AttributeMap())));
    Core::AttributePublisher::Publish(result, Core::Attribute(Dc::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(root)),
                                      false);
    root->Receive(createdBy(creationIds));
    for (const auto& entry : groups)
        root->Receive(group(entry.first, entry.second));
    return result;
}

} // namespace Operations
