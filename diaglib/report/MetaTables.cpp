// Members shown as tables: a head per member, a row per bit field, index
// entry or array element, and in each row the cells of the decoded
// meanings, statuses and associated devices.
#include "diaglib/report/CReportGenerator.h"

#include "common/text/Conversion.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/DecodedNode.h"
#include "diaglib/report/ReportVocabulary.h"

#include <string>

namespace KVXSDL_PRIVATE {

namespace {

using CompositePtr = CReportGenerator::CompositePtr;
using NamedValue = Common::pair<std::string, Core::AttributeValue>;

constexpr const char* kCellType = "char []";

PropertyPtr makeRow() { return makeProperty(CKWTPresenter::displayName("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE")); }

std::string informationalStatus()
{
    return CKWTPresenter::displayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INFORMATIONAL", "");
}

} // namespace

void CReportGenerator::addCell(const PropertyPtr& row, const std::string& caption, const std::string& value,
                               const std::string& size)
{
    PropertyPtr cell = makeProperty(CKWTPresenter::displayName("ATTR_NAME_MEMBER"));
    cell->AddAttribute(ReportKey::Id, caption);
    cell->AddAttribute(ReportKey::Size, size.empty() ? std::to_string(value.size()) : size);
    cell->AddAttribute(ReportKey::Type, kCellType);
    cell->AddAttribute(ReportKey::Value, value);
    row->AddChild(cell);
}

PropertyPtr CReportGenerator::createMetaPropertyStructure(CompositePtr member)
{
    const Descriptor descriptor = DecodedNode::descriptorOf(member);
    const std::string name = DecodedNode::entryText(descriptor, "ATTR_NAME_NAME");
    const std::string value = DecodedNode::entryText(descriptor, "ATTR_NAME_VALUE");
    PropertyPtr head = makeProperty(CKWTPresenter::displayName("ATTR_NAME_MEMBER_STRUCTURE"));
    head->AddAttribute(ReportKey::Id, CKWTPresenter::displayValue("ATTR_NAME_NAME", name, ""));
    // The length passes through the presenter under the name's key.
    head->AddAttribute(ReportKey::Size, CKWTPresenter::displayValue("ATTR_NAME_NAME", std::to_string(value.size()), ""));
    head->AddAttribute(ReportKey::Type, kCellType);
    head->AddAttribute(ReportKey::Value, CKWTPresenter::displayValue("ATTR_NAME_VALUE", value, ""));
    return head;
}

void CReportGenerator::AddMetaProperties(const Descriptor& descriptor, PropertyPtr row)
{
    const std::string position = DecodedNode::entryText(descriptor, "ATTR_NAME_VALUE");
    bool statusSeen = false;
    for (auto entry = descriptor.begin(); entry != descriptor.end(); ++entry) {
        if (entry->first == "ATTR_NAME_ASSOCIATION") {
            addCell(row, "Position", position);
            const Descriptor criteria = entry->second.holds<Descriptor>() ? entry->second.get<Descriptor>() : Descriptor();
            const std::string device = CKWTPresenter::findAssociatedDevice(criteria, currentDevice);
            if (!device.empty())
                addCell(row, "Device", device);
        } else if (entry->first == "ATTR_NAME_META_VALUE") {
            const std::string meaning =
                entry->second.holds<NamedValue>() ? entry->second.get<NamedValue>().first : std::string();
            if (meaning != "ATTR_NAME_ASSOCIATION" && meaning != "ATTR_NAME_PARITY_GROUP")
                addCell(row, "Position", position);
            addCell(row, CKWTPresenter::kavuMetaName(entry), CKWTPresenter::kavuMetaValue(entry, currentDevice));
        } else if (entry->first == "ATTR_NAME_STATUS") {
            addCell(row, "Status", CKWTPresenter::displayValue("ATTR_NAME_STATUS", entry->second.text(), ""));
            statusSeen = true;
        }
    }
    if (!statusSeen)
        addCell(row, "Status", informationalStatus(), "13");
}

void CReportGenerator::AddMetaStructure(CompositePtr member, PropertyPtr parent)
{
    PropertyPtr head = createMetaPropertyStructure(member);
    for (const CompositePtr& index : DecodedNode::childrenOf(member)) {
        const std::string indexText = DecodedNode::entryText(index, "ATTR_NAME_VALUE");
        const Common::shared_ptr<Core::Device> device = associatedDevice(index);
        const std::string deviceName = device.isNull() ? std::string() : CKWTPresenter::marketingName(device);
        const std::string deviceType = device.isNull() ? std::string() : device->getValueFor("ATTR_NAME_TYPE");
        for (const CompositePtr& bit : DecodedNode::childrenOf(index)) {
            PropertyPtr row = makeRow();
            addCell(row, "Index", indexText);
            if (!deviceType.empty())
                addCell(row, "Device", deviceName);
            else
                addCell(row, "Device", "None", "4");
            AddMetaProperties(DecodedNode::descriptorOf(bit), row);
            head->AddChild(row);
        }
    }
    parent->AddChild(head);
}

void CReportGenerator::AddMetaFlatStructure(CompositePtr member, PropertyPtr parent)
{
    PropertyPtr head = createMetaPropertyStructure(member);
    for (const CompositePtr& bit : DecodedNode::childrenOf(member)) {
        PropertyPtr row = makeRow();
        AddMetaProperties(DecodedNode::descriptorOf(bit), row);
        head->AddChild(row);
    }
    parent->AddChild(head);
}

void CReportGenerator::AddMemberStructureArray(CompositePtr member, PropertyPtr parent)
{
    PropertyPtr head = createMetaPropertyStructure(member);
    for (const CompositePtr& element : DecodedNode::childrenOf(member)) {
        const int offset = Conversion::toNumber<int>(DecodedNode::entryText(element, "ATTR_NAME_OFFSET"));
        const int size = Conversion::toNumber<int>(DecodedNode::entryText(element, "ATTR_NAME_SIZE"));
        const int index = size > 0 ? offset / size : offset;
        PropertyPtr row = createProperty(element, false);
        addCell(row, "Index", std::to_string(index));
        for (const CompositePtr& child : DecodedNode::childrenOf(element))
            if (!DecodedNode::isTablePart(child))
                ProcessAttribute(child, row);
        head->AddChild(row);
    }
    parent->AddChild(head);
}

} // namespace KVXSDL_PRIVATE
