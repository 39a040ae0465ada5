// Turning a decoded diagnostic node into report nodes: the dispatch by kind
// and descriptor name, the generic conversion that mirrors the structure,
// the report node of one decoded node, and the collapsed member structures.
#include "diaglib/report/CReportGenerator.h"

#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/DecodedNode.h"
#include "diaglib/report/ReportVocabulary.h"

#include <cstddef>

namespace KVXSDL_PRIVATE {

namespace {

using CompositePtr = CReportGenerator::CompositePtr;
using DecodedNode::hasChildren;

using Test = bool (*)(const CompositePtr& node);
using Conversion = void (*)(CReportGenerator& generator, const CompositePtr& node, const PropertyPtr& parent);

// The list's length is deduced from the array, so names can be added to the tables below without a
// count to keep in step. The comparison is exact and respects case.
template <std::size_t N>
bool nameIsOneOf(const CompositePtr& node, const char* const (&names)[N])
{
    const std::string name = CReportGenerator::descriptorName(node);
    for (const char* candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// Members with these names go to AddMetaFlatStructure even without a bit position among their
// children, as long as they have children.
constexpr const char* kPairedDriveTables[] = {"pwPairedDrive", "wExtendedPairedDrive", "wDeviceNumber",
                                              "wPhysicalDriveEraseState", "wLogicalDriveEraseState"};
constexpr const char* kRawDumps[] = {"bBuffer", "bNVRAMRawHexDump"};
constexpr const char* kPortInfoArrays[] = {"internalPortInfo", "externalPortInfo", "additionalInternalPortInfo",
                                           "additionalExternalPortInfo"};

bool always(const CompositePtr&) { return true; }
// Tested before the drive error log and surface status rows, so that a structure holding only a
// read error is shown as that error, whatever its name is.
bool failedRead(const CompositePtr& node) { return hasChildren(node) && CReportGenerator::isEmptyStructure(node); }
bool errorLog(const CompositePtr& node) { return CReportGenerator::isDriveErrorLog(node); }
bool surfaceStatus(const CompositePtr& node) { return CReportGenerator::isSurfaceStatusSection(node); }
bool indexedBits(const CompositePtr& node) { return hasChildren(node) && CReportGenerator::hasMetaStructure(node); }
bool bitFields(const CompositePtr& node) { return hasChildren(node) && CReportGenerator::hasMetaFlatStructure(node); }
bool pairedDriveTable(const CompositePtr& node) { return hasChildren(node) && nameIsOneOf(node, kPairedDriveTables); }
// Wants a node without children: a "bBuffer" that was decoded into children falls through to the
// generic row.
bool rawDump(const CompositePtr& node) { return !hasChildren(node) && nameIsOneOf(node, kRawDumps); }
bool collapsable(const CompositePtr& node) { return CReportGenerator::isCollapsable(node); }
bool portInfoArray(const CompositePtr& node) { return nameIsOneOf(node, kPortInfoArrays); }

void generic(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent) { g.AddProperties(node, parent); }
void driveErrorLog(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    g.AddDriveErrorLog(node, parent);
}
// The surface status section is shown for controllers only.
void controllerSurfaceStatus(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    // The parent is a finished report node, so this reads the display value that createProperty
    // stored. For other devices the section is dropped altogether, since its row has already
    // matched and no later one is tried.
    if (parent->getAttribute(ReportKey::DeviceType) == "ArrayController")
        g.AddProperties(node, parent);
}
void metaStructure(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    g.AddMetaStructure(node, parent);
}
void metaFlatStructure(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    g.AddMetaFlatStructure(node, parent);
}
void risDump(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent) { g.AddRISDump(node, parent); }
void collapsed(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    g.AddCollapsedStructure(node, parent);
}
void structureArray(CReportGenerator& g, const CompositePtr& node, const PropertyPtr& parent)
{
    g.AddMemberStructureArray(node, parent);
}

// The first row whose kind (null: any) and test match decides.
struct DispatchRow {
    const char* kind;
    Test applies;
    Conversion convert;
};

// Order matters within a kind: special cases come first and the "always" row closes the kind. A
// member "wDeviceNumber" whose children are bit positions stops at bitFields, one with other
// children at pairedDriveTable, and one without children reaches generic. The last row takes the
// kinds not named above, so each node gets a conversion.
constexpr DispatchRow kDispatch[] = {
    {"ATTR_NAME_STRUCTURE", failedRead, generic},
    {"ATTR_NAME_STRUCTURE", errorLog, driveErrorLog},
    {"ATTR_NAME_STRUCTURE", surfaceStatus, controllerSurfaceStatus},
    {"ATTR_NAME_STRUCTURE", always, generic},
    {"ATTR_NAME_MEMBER", indexedBits, metaStructure},
    {"ATTR_NAME_MEMBER", bitFields, metaFlatStructure},
    {"ATTR_NAME_MEMBER", pairedDriveTable, metaFlatStructure},
    {"ATTR_NAME_MEMBER", rawDump, risDump},
    {"ATTR_NAME_MEMBER", always, generic},
    {"ATTR_NAME_MEMBER_STRUCTURE", collapsable, collapsed},
    {"ATTR_NAME_MEMBER_STRUCTURE", portInfoArray, structureArray},
    {"ATTR_NAME_MEMBER_STRUCTURE", always, generic},
    {nullptr, always, generic},
};

} // namespace

// Recursion runs through here: a generic conversion calls AddProperties, which sends each child
// back to this dispatch with the new report node as parent. A null node or parent adds nothing.
void CReportGenerator::ProcessAttribute(CompositePtr node, PropertyPtr parent)
{
    if (node.isNull() || parent.isNull())
        return;
    for (const DispatchRow& row : kDispatch) {
        // The null test has to come first, because comparing a string with a null pointer is
        // undefined.
        if ((row.kind == nullptr || node->first == row.kind) && row.applies(node)) {
            row.convert(*this, node, parent);
            return;
        }
    }
}

// Builds the node's report, fills it from the children in order and attaches it to the parent
// last. A null parent is allowed; the caller then gets a subtree that hangs nowhere yet.
PropertyPtr CReportGenerator::AddProperties(CompositePtr node, PropertyPtr parent)
{
    PropertyPtr report = createProperty(node, false);
    const std::vector<CompositePtr> children = DecodedNode::childrenOf(node);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const CompositePtr& child = children[i];
        if (DecodedNode::isTablePart(child))
            continue;
        // The sense code reads before its qualifier.
        if (i + 1 < children.size() && descriptorName(child) == "bQualifier" &&
            descriptorName(children[i + 1]) == "bSenseCode") {
            // Both go straight to AddProperties, past the dispatch, so they are mirrored
            // generically whatever their children are.
            AddProperties(children[i + 1], report);
            AddProperties(child, report);
            // Skips the sense code just written. With a qualifier at 0 and its sense code at 1,
            // this and the loop's own step lead to 2; without it the sense code would appear
            // twice.
            ++i;
            continue;
        }
        ProcessAttribute(child, report);
    }
    if (!parent.isNull())
        parent->AddChild(report);
    return report;
}

// Turns the node's descriptor entries into attributes of one report node; children are left to the
// caller. A null node gives an empty kind, and so the display name of an empty string.
PropertyPtr CReportGenerator::createProperty(CompositePtr node, bool device)
{
    const std::string kind = node.isNull() ? std::string() : node->first;
    PropertyPtr report = makeProperty(CKWTPresenter::displayName(kind));
    std::string meaningName;
    std::string offset;
    const Descriptor descriptor = DecodedNode::descriptorOf(node);
    for (auto entry = descriptor.begin(); entry != descriptor.end(); ++entry) {
        const std::string& key = entry->first;
        const std::string text = entry->second.text();
        if (key == "ATTR_NAME_STATUS") {
            report->AddAttribute(CKWTPresenter::displayName(key), CKWTPresenter::displayValue(key, text, ""));
        } else if (key == "ATTR_NAME_TYPE" && device) {
            // Only device nodes store their type under this key, the one controllerSurfaceStatus
            // reads. For other nodes the type takes the general branch below.
            report->AddAttribute(ReportKey::DeviceType, CKWTPresenter::displayValue(key, text, ""));
        } else if (key == "ATTR_NAME_META_VALUE") {
            report->AddAttribute(ReportKey::MetaValue, CKWTPresenter::kavuMetaValue(entry, currentDevice));
        } else if (key == "ATTR_NAME_OFFSET") {
            // The offset is not written to the report; it is kept only to help the member-name
            // table find the meaning.
            offset = text;
        } else if (key != "ATTR_NAME_ASSOCIATION") {
            // The association entry is left out because it is a set of search criteria for
            // associatedDevice, not a value to show.
            report->AddAttribute(CKWTPresenter::displayName(key), CKWTPresenter::displayValue(key, text, kind));
            if (key == "ATTR_NAME_NAME")
                meaningName = text;
        }
    }
    // A meaning the descriptor carries comes before the member-name table.
    if (!meaningName.empty() && report->getAttribute(ReportKey::MetaValue).empty()) {
        // Looked up after the loop, since name, value and offset must all have been seen, whatever
        // order the descriptor holds them in. The value passed is the display text, not the raw
        // one.
        const std::string meaning =
            CKWTPresenter::guiMetaValue(meaningName, report->getAttribute(ReportKey::Value), offset);
        if (!meaning.empty())
            report->AddAttribute(ReportKey::MetaValue, meaning);
    }
    // An error node gets this level from its kind alone, even if its descriptor has no status
    // entry.
    if (kind == "ATTR_NAME_ERROR")
        report->AddAttribute(ReportKey::StatusLevel, CKWTPresenter::displayValue("ATTR_NAME_STATUS", "Critical", ""));
    return report;
}

// Leaves out two levels: for "alarmData" neither the node nor its first child gets a report node,
// and the first child's members are dispatched directly under the parent. Only the first child is
// opened, and a node without children adds nothing.
void CReportGenerator::AddCollapsedStructure(CompositePtr node, PropertyPtr parent)
{
    if (!hasChildren(node))
        return;
    const CompositePtr first = *node->beginChild();
    for (const CompositePtr& member : DecodedNode::childrenOf(first))
        ProcessAttribute(member, parent);
}

} // namespace KVXSDL_PRIVATE
