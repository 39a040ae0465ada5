// Reading what the logical-drive decoders published: one record decoded
// from reply bytes into its laid-out structure, and a member's entries as
// text lines.
#pragma once

#include "operations/diagnostics/decoders/logical/LogicalDriveDecoders.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <string>
#include <vector>

namespace DiagnosticTest {

using LogicalDriveDecoders::AssignedDriveMap;

// `reply` decoded as the record `layout` with `decode`.
inline CompositePtr decodedRecord(const char* layout, std::vector<uint8_t> reply,
                                  void (*decode)(const LogicalDriveDecoders::Stage&), unsigned short physicalUnits,
                                  AssignedDriveMap& assigned, const std::string& raid = "")
{
    startDecoding();
    const CompositePtr structure = structureNode(layout);
    Operations::ReadDeviceDiagnosticInfo::ProcessStructure(layout, reply.data(), reply.size(), structure);
    const Common::WireBytes bytes(reply.data(), reply.size());
    decode({structure, bytes, physicalUnits, assigned, raid});
    return structure;
}

// The device number of an association map held as `value`; "-" for none.
inline std::string deviceOf(const Core::AttributeValue& value)
{
    if (!value.holds<AttributeMap>())
        return "-";
    const AttributeMap association = value.get<AttributeMap>();
    const auto number = association.find("ATTR_NAME_DEVICE_NUMBER");
    return number == association.end() ? "-" : number->second.text();
}

// A node as "value [attribute=text] [status] [@device]": the meta value's
// association shown by its device number, the node's own association
// after "@"; without the value when `withValue` is false.
inline std::string lineOf(const CompositePtr& node, bool withValue = true)
{
    using MetaValue = Common::pair<std::string, Core::AttributeValue>;
    const AttributeMap map = mapOf(node);
    std::vector<std::string> parts;
    if (withValue)
        parts.push_back(text(node, "ATTR_NAME_VALUE"));
    const auto meta = map.find("ATTR_NAME_META_VALUE");
    if (meta != map.end() && meta->second.holds<MetaValue>()) {
        const MetaValue pair = meta->second.get<MetaValue>();
        parts.push_back(pair.first + "=" +
                        (pair.second.holds<AttributeMap>() ? "#" + deviceOf(pair.second) : pair.second.text()));
    }
    const std::string status = text(node, "ATTR_NAME_STATUS");
    if (status != "<absent>")
        parts.push_back(status);
    const auto association = map.find("ATTR_NAME_ASSOCIATION");
    if (association != map.end())
        parts.push_back("@" + deviceOf(association->second));
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : " ") + part;
    return line;
}

// The entries below the named member; {"<no member>"} without it.
inline std::vector<std::string> entriesOf(const CompositePtr& structure, const std::string& member)
{
    const CompositePtr node = childNamed(structure, member);
    if (!node)
        return {"<no member>"};
    std::vector<std::string> lines;
    for (const CompositePtr& entry : children(node))
        lines.push_back(lineOf(entry));
    return lines;
}

// A member's own meta value, status and association, as a line without
// value.
inline std::string codeOf(const CompositePtr& structure, const std::string& member)
{
    const CompositePtr node = childNamed(structure, member);
    return node ? lineOf(node, false) : "<no member>";
}

} // namespace DiagnosticTest
