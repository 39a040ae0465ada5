// Performing the diagnostic-data read on one device of a small tree and
// reading what it gave: the device node of the result and its sections as
// (name, kind) pairs, the kind "error" for a section of ERROR nodes.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace DiagnosticTest {

using Section = std::pair<std::string, std::string>;
using Sections = std::vector<Section>;

inline Section dataSection(const char* name) { return Section(name, "data"); }
inline Section errorSection(const char* name) { return Section(name, "error"); }

// Performs the read on `device` under its lock, as the report does; the
// device node it published.
inline CompositePtr performDiagnostics(Core::Device& device)
{
    const Core::OperationReturn result =
        device.perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadDeviceDiagnosticInfo()));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    Core::AttributeValue value;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        if (it->first == "ATTR_NAME_DIAGNOSTIC_DATA")
            value = it->second;
    const CompositePtr node = value.holds<CompositePtr>() ? value.get<CompositePtr>() : CompositePtr();
    EXPECT_TRUE(node);
    return node ? node : structureNode("missing");
}

inline Sections sectionsOf(const CompositePtr& node)
{
    Sections sections;
    for (const CompositePtr& child : children(node)) {
        const std::vector<CompositePtr> inside = children(child);
        const bool failed = !inside.empty() && inside[0]->first == "ATTR_NAME_ERROR";
        sections.emplace_back(text(child, "ATTR_NAME_NAME"), failed ? "error" : "data");
    }
    return sections;
}

// The members of an attribute section as (name, value), each checked to be
// text sized by its characters, without an offset.
inline std::vector<std::pair<std::string, std::string>> textMembers(const CompositePtr& section)
{
    std::vector<std::pair<std::string, std::string>> members;
    for (const CompositePtr& member : children(section)) {
        EXPECT_EQ("ATTR_NAME_MEMBER", member->first);
        EXPECT_EQ("char []", text(member, "ATTR_NAME_TYPE"));
        EXPECT_EQ("<absent>", text(member, "ATTR_NAME_OFFSET"));
        const std::string value = text(member, "ATTR_NAME_VALUE");
        EXPECT_EQ(std::to_string(value.size()), text(member, "ATTR_NAME_SIZE"));
        members.emplace_back(text(member, "ATTR_NAME_NAME"), value);
    }
    return members;
}

} // namespace DiagnosticTest
