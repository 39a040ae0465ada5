// Writing the groups of a statistics buffer (QorStatisticsLayout.h)
// through the object model's XML and CSV writers.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsLayout.h"

class CSVWriter;
class XMLWriter;

namespace QorStatistics {

// Each field of `group` as an XML attribute: 64-bit counters in full,
// 32-bit ones unsigned.
void writeXml(XMLWriter& writer, const View& view, std::size_t base, Group group);
// "<element " then the group's attributes and " />\n".
void writeXmlElement(XMLWriter& writer, const View& view, std::size_t base, Group group, const char* element);
// The group's CSV column names, each with its comma, or its values.
void writeCsvNames(CSVWriter& writer, const View& view, Group group);
void writeCsvValues(CSVWriter& writer, const View& view, std::size_t base, Group group);
// The controllerstats opening: "<controllerstats ", statsVersion,
// secondsSinceLastUpdate, ldCount, pdCount, the 2.0/3.0 rates, ">\n".
void writeXmlOpening(XMLWriter& writer, const View& view);

} // namespace QorStatistics
