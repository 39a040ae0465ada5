// The XML rendering of a report tree, one element per node, and the JSON
// writers of the wear report: property objects, section lists and device
// objects with their attached devices.
#include "diaglib/render/RenderEscaping.h"
#include "diaglib/render/RenderOutput.h"
#include "diaglib/report/Property.h"
#include "diaglib/report/ReportVocabulary.h"

#include <string>

namespace KVXSDL_PRIVATE {

namespace {

std::string indent(unsigned depth) { return std::string(3 * static_cast<std::size_t>(depth), ' '); }

// The wear-related sections and the lists they become.
struct WearSection {
    const char* id;
    const char* list;
};
constexpr WearSection kWearSections[] = {
    {"Wendle Wear Gauge", "WendleWearGauge"},
    {"Physical Drive Status", "PhysicalDriveStatus"},
    {"Physical Drive Info", "PhysicalDriveInfo"},
    {"Identify Controller", "IdentifyController"},
};

const char* wearList(const std::string& id)
{
    for (const WearSection& section : kWearSections)
        if (id == section.id)
            return section.list;
    return nullptr;
}

// The attributes as JSON members at `depth`, a comma and line end between
// two.
void jsonMembers(Common::OutputStream& stream, const Property& node, unsigned depth)
{
    bool first = true;
    for (const auto& attribute : node.attributes()) {
        if (!first)
            write(stream, std::string(",") + kCrLf);
        first = false;
        write(stream, indent(depth) + "\"" + Escape::jsonString(attribute.first) + "\" : \"" +
                          Escape::jsonString(attribute.second) + "\"");
    }
}

} // namespace

void PropertyComposite::getXML(Common::OutputStream& stream, KVXSDL::EDiagOutputType type, bool wearReport,
                               unsigned depth) const
{
    const bool section = name() == ReportNode::MetaStructure;
    write(stream, indent(depth) + "<" + Escape::xmlAttribute(name()));
    for (const auto& attribute : attributes()) {
        if (section && attribute.first == ReportKey::Variation)
            continue;
        std::string value = attribute.second;
        if (section && attribute.first == ReportKey::Id && !getAttribute(ReportKey::Variation).empty())
            value += " (" + getAttribute(ReportKey::Variation) + ")";
        write(stream, " " + Escape::xmlAttribute(attribute.first) + "=\"" + Escape::xmlAttribute(value) + "\"");
    }
    if (beginChild() == endChild()) {
        write(stream, std::string("/>") + kCrLf);
        return;
    }
    write(stream, std::string(">") + kCrLf);
    for (auto it = beginChild(); it != endChild(); ++it)
        (*it)->getTextContent(stream, type, wearReport, depth + 1);
    write(stream, indent(depth) + "</" + Escape::xmlAttribute(name()) + ">" + kCrLf);
}

void PropertyComposite::getOpenListContent(Common::OutputStream& stream, std::string listName) const
{
    write(stream, "\"" + Escape::jsonString(listName) + "\" : ");
}

void PropertyComposite::getMetaPropertyContent(Common::OutputStream& stream, unsigned depth) const
{
    write(stream, indent(depth) + "{" + kCrLf);
    jsonMembers(stream, *this, depth + 1);
    write(stream, kCrLf + indent(depth) + "}");
}

void PropertyComposite::getMetaStructureContent(Common::OutputStream& stream, int format, unsigned depth,
                                                std::string listName) const
{
    // Laid out on lines with format 6 only.
    const std::string lineEnd = format == 6 ? kCrLf : "";
    const std::string lead = format == 6 ? indent(depth) : "";
    write(stream, "," + lineEnd + lead);
    getOpenListContent(stream, listName);
    write(stream, lineEnd + lead + "[" + lineEnd);
    bool first = true;
    for (auto it = beginChild(); it != endChild(); ++it) {
        if ((*it)->name() != ReportNode::MetaProperty)
            continue;
        if (!first)
            write(stream, ", " + lineEnd);
        first = false;
        (*it)->getMetaPropertyContent(stream, depth + 1);
    }
    write(stream, lineEnd + lead + "]");
}

void PropertyComposite::getDeviceContent(Common::OutputStream& stream, int format, unsigned depth) const
{
    write(stream, indent(depth) + "{" + kCrLf);
    jsonMembers(stream, *this, depth + 1);
    unsigned nested = depth + 1;
    bool listOpened = false;
    for (auto it = beginChild(); it != endChild(); ++it) {
        const PropertyPtr& child = *it;
        if (child->name() == ReportNode::Device) {
            if (!listOpened) {
                nested = depth + 2;
                write(stream, std::string(",") + kCrLf + indent(depth + 1));
                getOpenListContent(stream, "DeviceList");
                write(stream, kCrLf + indent(depth + 1) + "[" + kCrLf);
                listOpened = true;
            } else {
                write(stream, std::string(",") + kCrLf);
            }
            child->getDeviceContent(stream, format, nested);
        } else if (child->name() == ReportNode::MetaStructure) {
            if (const char* list = wearList(child->getAttribute(ReportKey::Id)))
                child->getMetaStructureContent(stream, format, nested, list);
        }
    }
    if (listOpened)
        write(stream, kCrLf + indent(depth + 1) + "]");
    write(stream, kCrLf + indent(depth) + "}");
}

} // namespace KVXSDL_PRIVATE
