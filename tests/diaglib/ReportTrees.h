// Small report trees for the renderer tests, made node by node as the
// generator makes them, and a rendering of one into a string.
#pragma once

#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/report/Property.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace DiagLibTest {

using KVXSDL_PRIVATE::PropertyPtr;

// Builds property trees in memory and turns one into a string for comparison. `node` makes one
// property, adds its attributes in the order listed and then its children; the other builders go
// through it with fixed element and attribute names. `reportRoot` puts three header entries ahead
// of the devices, and the two small reports nest these calls into whole trees, so inner nodes
// exist before the parent that takes them. `rendered` passes a finished tree to `getTextContent`
// and returns what that wrote. The builders keep no state between calls.
inline PropertyPtr node(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> attributes,
                        std::initializer_list<PropertyPtr> children = {})
{
    PropertyPtr made = KVXSDL_PRIVATE::makeProperty(name);
    for (const auto& attribute : attributes)
        made->AddAttribute(attribute.first, attribute.second);
    for (const PropertyPtr& child : children)
        made->AddChild(child);
    return made;
}

inline PropertyPtr property(const std::string& id, const std::string& value, const std::string& meaning = "")
{
    PropertyPtr made = node("MetaProperty", {{"id", id}, {"value", value}});
    // Without a meaning the node gets no "metaValue" attribute at all, rather than one with an
    // empty value.
    if (!meaning.empty())
        made->AddAttribute("metaValue", meaning);
    return made;
}

// The id and name are those of the device the message concerns, which need not be the device it
// hangs under: `smallReport` lists the drive's message under the controller as well.
inline PropertyPtr message(const std::string& id, const std::string& name, const std::string& severity,
                           const std::string& text)
{
    return node("Message", {{"id", id}, {"marketingName", name}, {"severity", severity}, {"message", text}});
}

inline PropertyPtr device(const std::string& id, const std::string& name, const std::string& type,
                          std::initializer_list<PropertyPtr> children = {})
{
    return node("Device", {{"id", id}, {"marketingName", name}, {"deviceType", type}}, children);
}

// A table cell as the generator makes them.
inline PropertyPtr cell(const std::string& id, const std::string& value)
{
    // The size is the length of the value's text, also where the text is a number: "1I" gives "2"
    // and "0" gives "1".
    return node("MetaProperty", {{"id", id}, {"size", std::to_string(value.size())}, {"type", "char []"}, {"value", value}});
}

// The report's root with its three header entries, then `devices`.
inline PropertyPtr reportRoot(const std::string& name, std::initializer_list<PropertyPtr> devices)
{
    PropertyPtr root = KVXSDL_PRIVATE::PropertyFactory::pRoot(name);
    root->AddChild(property("", ""));
    root->AddChild(property("Diagnostic Module Version", "8.4.12.5"));
    // A fixed time instead of the clock keeps two renderings of the same tree equal.
    root->AddChild(property("Time Generated", "Monday December 28, 2026 7:05:09PM"));
    for (const PropertyPtr& d : devices)
        root->AddChild(d);
    return root;
}

// The small diagnostic tree: a controller with two messages, a section
// with a property and a table, and a drive below it with its own section.
inline PropertyPtr smallReport(const std::string& controllerName = "Stellix A1 in Slot 1")
{
    // Used for the drive itself and for both copies of its message, so the three agree.
    const std::string driveName = "SAS HDD 1I:1:1 600 GB";
    return reportRoot(
        "KWTReport",
        {device("C1", controllerName, "ArrayController",
                {node("Errors", {},
                      {message("C1", controllerName, "Warning", "Cache module battery is charging"),
                       message("PD1", driveName, "Critical", "Drive failed")}),
                 node("MetaStructure", {{"id", "Controller Info"}, {"variation", "Slot 1"}},
                      {property("Firmware Version", "1.02", "Release"),
                       node("MetaPropertyStructure", {{"id", "Ports"}, {"value", "0x03"}},
                            {node("MetaStructure", {}, {cell("Index", "0"), cell("Port Name", "1I")}),
                             node("MetaStructure", {}, {cell("Index", "1"), cell("Port Name", "2I")})})}),
                 device("PD1", driveName, "PhysicalDrive",
                        {node("Errors", {}, {message("PD1", driveName, "Critical", "Drive failed")}),
                         node("MetaStructure", {{"id", "Physical Drive Info"}},
                              {property("Serial Number", "SIMD0001")})})})});
}

// The small wear tree: one controller, one solid-state drive with its wear
// gauge and drive information.
inline PropertyPtr smallWearReport()
{
    // The drive has a section "Other" beside its wear gauge and drive information, so a rendering
    // that selects sections can be told from one that writes them all.
    return reportRoot(
        "WendleWearGaugeReport",
        {device("C1", "Stellix A1 in Slot 1", "ArrayController",
                {node("MetaStructure", {{"id", "Identify Controller"}}, {property("Firmware Version", "1.02")}),
                 device("PD1", "SAS SSD 1I:1:1 400 GB", "PhysicalDrive",
                        {node("MetaStructure", {{"id", "Wendle Wear Gauge"}},
                              {property("Usage Remaining", "97"), property("Power-on Hours", "8760")}),
                         node("MetaStructure", {{"id", "Physical Drive Info"}}, {property("Serial Number", "SIMS0001")}),
                         node("MetaStructure", {{"id", "Other"}}, {property("Left Out", "x")})})})});
}

inline std::string rendered(const PropertyPtr& node, KVXSDL::EDiagOutputType type, bool wearReport, unsigned depth = 0)
{
    // Here `node` is the parameter, which hides the builder function of the same name.
    Common::OutputStreamToBuffer out;
    node->getTextContent(out, type, wearReport, depth);
    return out.buffer();
}

} // namespace DiagLibTest
