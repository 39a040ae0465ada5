// How the generator reads a decoded diagnostic structure: a node's
// descriptor entries, the tests that pick its conversion, and the device a
// node's association names. Nothing here changes a node.
#include "diaglib/report/CReportGenerator.h"

#include "core/attributes/Attribute.h"
#include "core/search/DeviceFinder.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/DecodedNode.h"

namespace KVXSDL_PRIVATE {

namespace {

using CompositePtr = CReportGenerator::CompositePtr;
using Descriptor = CReportGenerator::Descriptor;
using DecodedNode::descriptorOf;
using DecodedNode::isKind;

// Looks at direct children only and stops at the first match. The node must not be null; the
// callers below check that or pass a child they are visiting.
template <class Test>
bool someChild(const CompositePtr& node, Test test)
{
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        if (test(*it))
            return true;
    return false;
}

bool isBitPosition(const CompositePtr& node) { return isKind(node, "ATTR_NAME_BIT_POSITION"); }

} // namespace

// Returns a copy of the entry, or an empty key with an empty text when the descriptor has none. An
// empty first is what tells a missing entry from one with an empty value.
CReportGenerator::DescriptorEntry CReportGenerator::extractDescriptor(CompositePtr node, const std::string& key)
{
    DescriptorEntry result{std::string(), Core::AttributeValue(std::string())};
    const Descriptor descriptor = descriptorOf(node);
    const auto found = descriptor.find(key);
    if (found != descriptor.end()) {
        result.first = found->first;
        result.second = found->second;
    }
    return result;
}

// A node without a name entry gives an empty string, which matches none of the names tested here.
std::string CReportGenerator::descriptorName(CompositePtr node)
{
    return extractDescriptor(node, "ATTR_NAME_NAME").second.text();
}

// True when a bit position lies directly below the node; hasMetaStructure wants it one level
// deeper, below an index.
bool CReportGenerator::hasMetaFlatStructure(CompositePtr node)
{
    return !node.isNull() && someChild(node, isBitPosition);
}

// Both levels are needed: node, then an index child, then a bit position below that same index. An
// index without bit positions does not count.
bool CReportGenerator::hasMetaStructure(CompositePtr node)
{
    return !node.isNull() && someChild(node, [](const CompositePtr& child) {
        return isKind(child, "ATTR_NAME_INDEX") && someChild(child, isBitPosition);
    });
}

// Only the first child decides, and the check for children has to come before beginChild is
// dereferenced.
bool CReportGenerator::isEmptyStructure(CompositePtr node)
{
    return isKind(node, "ATTR_NAME_STRUCTURE") && DecodedNode::hasChildren(node) &&
           isKind(*node->beginChild(), "ATTR_NAME_ERROR");
}

bool CReportGenerator::isDriveErrorLog(CompositePtr node)
{
    if (!isKind(node, "ATTR_NAME_STRUCTURE"))
        return false;
    const std::string name = descriptorName(node);
    return name == "PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG" || name == "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";
}

bool CReportGenerator::isSurfaceStatusSection(CompositePtr node)
{
    return isKind(node, "ATTR_NAME_STRUCTURE") && descriptorName(node) == "SURFACE_STATUS";
}

// For these names AddCollapsedStructure puts the members straight under the parent's report node.
bool CReportGenerator::isCollapsable(CompositePtr node)
{
    if (!isKind(node, "ATTR_NAME_MEMBER_STRUCTURE"))
        return false;
    const std::string name = descriptorName(node);
    return name == "boxInquiryData" || name == "alarmData";
}

// Builds a search from the node's association entry and runs it downwards from the library's root.
// The result is null when there is no association, no root or no match.
Common::shared_ptr<Core::Device> CReportGenerator::associatedDevice(CompositePtr node)
{
    const Descriptor descriptor = descriptorOf(node);
    const auto association = descriptor.find("ATTR_NAME_ASSOCIATION");
    const Common::shared_ptr<Core::Device> root = SDLGlobals.m_pRoot;
    if (association == descriptor.end() || root.isNull())
        return Common::shared_ptr<Core::Device>();
    // An association that does not hold a descriptor gives no criteria instead of failing on the
    // wrong type.
    const Descriptor criteria =
        association->second.holds<Descriptor>() ? association->second.get<Descriptor>() : Descriptor();
    Core::DeviceFinder finder(root);
    for (const auto& criterion : criteria)
        finder.AddAttribute(Core::Attribute(criterion.first, criterion.second));
    const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    // A match on the root names no particular device, so it counts as no match.
    if (found.isNull() || found->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_MOD_ROOT")
        return Common::shared_ptr<Core::Device>();
    return found;
}

} // namespace KVXSDL_PRIVATE
