// The node names and attribute keys of the report tree: what the generator
// writes and every renderer switches on.
#pragma once

namespace KVXSDL_PRIVATE {
namespace ReportNode {

// The renderers match these strings exactly, so a changed value has to change in every place that
// compares it.
constexpr const char* KWTReport = "KWTReport";
// The text differs from the constant's name, so a search for this node in a written report needs
// the string.
constexpr const char* WearGaugeReport = "WendleWearGaugeReport";
constexpr const char* MetaProperty = "MetaProperty";
constexpr const char* MetaPropertyStructure = "MetaPropertyStructure";
constexpr const char* MetaStructure = "MetaStructure";
constexpr const char* Device = "Device";
constexpr const char* Errors = "Errors";
constexpr const char* Message = "Message";

} // namespace ReportNode

namespace ReportKey {

constexpr const char* Id = "id";
constexpr const char* Value = "value";
// createProperty fills this from the descriptor's own meaning first, and from the member-name
// table only when that left it empty.
constexpr const char* MetaValue = "metaValue";
constexpr const char* Size = "size";
constexpr const char* Type = "type";
// controllerSurfaceStatus compares this with "ArrayController" to decide whether a surface status
// section is kept.
constexpr const char* DeviceType = "deviceType";
constexpr const char* MarketingName = "marketingName";
constexpr const char* Severity = "severity";
constexpr const char* Message = "message";
constexpr const char* Variation = "variation";
constexpr const char* StatusLevel = "statusLevel";
constexpr const char* AccessId = "accessID";
constexpr const char* BoxNumber = "boxNumber";
constexpr const char* DeviceNumber = "deviceNumber";
constexpr const char* Port = "port";
constexpr const char* SerialNumber = "serialNumber";
constexpr const char* SubSystemId = "subSystemID";
constexpr const char* WwnPort = "wwnPort";

} // namespace ReportKey
} // namespace KVXSDL_PRIVATE
