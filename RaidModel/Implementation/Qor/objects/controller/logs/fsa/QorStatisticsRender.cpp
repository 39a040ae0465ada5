#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsRender.h"

#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

namespace QorStatistics {

void writeXml(XMLWriter& writer, const View& view, std::size_t base, Group group)
{
    for (const Field& field : fields(group, view.version())) {
        if (field.width == 8)
            writer.writeU64(field.name.c_str(), view.value(base, field));
        else
            writer.writeUInt(field.name.c_str(), static_cast<unsigned>(view.value(base, field)));
    }
}

void writeXmlElement(XMLWriter& writer, const View& view, std::size_t base, Group group, const char* element)
{
    writer.writeRawString("<");
    writer.writeRawString(element);
    writer.writeRawString(" ");
    writeXml(writer, view, base, group);
    writer.writeRawString(" />\n");
}

void writeCsvNames(CSVWriter& writer, const View& view, Group group)
{
    for (const Field& field : fields(group, view.version()))
        writer.writeRawString((field.csvName + ",").c_str());
}

void writeCsvValues(CSVWriter& writer, const View& view, std::size_t base, Group group)
{
    for (const Field& field : fields(group, view.version())) {
        if (field.width == 8)
            writer.writeU64(view.value(base, field));
        else
            writer.writeUInt(static_cast<unsigned>(view.value(base, field)));
    }
}

void writeXmlOpening(XMLWriter& writer, const View& view)
{
    writer.writeRawString("<controllerstats ");
    writer.writeString("statsVersion", view.versionText(false).c_str());
    writer.writeULong("secondsSinceLastUpdate", view.secondsSinceLastUpdate());
    writer.writeULong("ldCount", view.ldCount());
    writer.writeULong("pdCount", view.pdCount());
    if (view.hasSsdFigures())
        writeXml(writer, view, 0, Group::HeaderRates);
    writer.writeRawString(">\n");
}

} // namespace QorStatistics
