// The parser's two outputs: the plain-text summary of controllers and
// their RIS areas, and the decoded event logs as JSON. Every text taken
// from the report goes into the JSON through the report's JSON string
// writer, so a quotation mark, backslash, control byte or non-UTF-8 byte
// in a controller name, device list or event text stays inside its string.
#include "diaglib/saved/ReportParser.h"

#include "diaglib/render/RenderEscaping.h"
#include "diaglib/saved/ReportKeys.h"

namespace KVXSDL_PRIVATE {

namespace {

// A line start: `spaces` blanks.
Common::OutputStream& indent(Common::OutputStream& out, unsigned spaces)
{
    // The longest indent available: substr cuts a larger request to 32 blanks, and the deepest
    // level used here is 21.
    static const std::string blanks(32, ' ');
    return out << blanks.substr(0, spaces).c_str();
}

// Hands back the stream so that the caller can go on with the closing text. Writing stops at a NUL
// byte, as for any C string.
Common::OutputStream& text(Common::OutputStream& out, const std::string& value) { return out << value.c_str(); }

// Callers write the quotation marks around the value themselves, the opening one before this call
// and the closing one after it.
Common::OutputStream& json(Common::OutputStream& out, const std::string& value)
{
    return text(out, Escape::jsonString(value));
}

// One entry of the header list; the last one without its comma.
void metaProperty(Common::OutputStream& out, const char* id, const std::string& value, bool last)
{
    // The id goes out unescaped, so it must be a text that needs no escaping; only the value
    // passes through json().
    indent(out, 6) << "{ \"ID\" : \"" << id << "\" , \"Value\" : \"";
    json(out, value) << (last ? "\" }\n" : "\" },\n");
}

// One member of an event object: `"name" : "value"` and its line end.
void eventMember(Common::OutputStream& out, const char* name, const std::string& value, bool last)
{
    indent(out, 21) << "\"" << name << "\" : \"";
    json(out, value) << (last ? "\"\n" : "\",\n");
}

} // namespace

void ReportParser::GetRISInfo(Common::OutputStream& out)
{
    // The label is written while the arguments are evaluated, so it precedes the value. A key the
    // header did not supply is created empty by the lookup, giving a label with nothing after it;
    // this is also why the method cannot be const.
    text(out << "Application Name : ", m_header[APPLICATION_NAME]) << "\n";
    text(out << "Version : ", m_header[APPLICATION_VERSION]) << "\n";
    text(out << "Diagnostic Module Version : ", m_header[KAVUAPI_VERSION]) << "\n";
    text(out << "Time Generated : ", m_header[TIMESTAMP]) << "\n";
    out << "\n" << "Controller List:\n" << "\n";
    for (const std::string& controller : m_controllers) {
        text(out, controller) << "\n";
        for (RISArea& area : m_risAreas[controller]) {
            text(out << "Device(s)               : ", area.m_attributes[DEVICE_NAMES]) << "\n";
            text(out << "Controller Serial Number: ", area.m_attributes[CTRL_SERIAL_NUMBER]) << "\n";
        }
        out << "\n";
    }
    out << "\n";
}

void ReportParser::writeEvent(Common::OutputStream& out, const SingleLogEvent& event)
{
    indent(out, 19) << "{\n";
    // The index is shown one higher, so index 0 becomes "Event 1"; widening it first keeps the
    // addition from overflowing an int.
    indent(out, 21) << "\"ID\" : \"Event " << std::to_string(static_cast<long long>(event.index) + 1).c_str()
                    << "\",\n";
    eventMember(out, "Timestamp", event.timestamp, false);
    eventMember(out, "Class", event.classText, false);
    eventMember(out, "Subclass", event.subclassText, false);
    eventMember(out, "Summary", event.summary, false);
    eventMember(out, "Detail", event.detail, true);
    // No line end here: the caller knows whether another event follows and adds the comma or
    // leaves it out.
    indent(out, 19) << "}";
}

void ReportParser::writeArea(Common::OutputStream& out, RISArea& area)
{
    indent(out, 13) << "{\n";
    indent(out, 15) << "\"NumEvents\" : \"" << std::to_string(area.m_events.size()).c_str() << "\",\n";
    indent(out, 15) << "\"Devices\" : \"";
    json(out, area.m_attributes[DEVICE_NAMES]) << "\",\n";
    indent(out, 15) << "\"Events\" : \n";
    indent(out, 17) << "[\n";
    // Counts down to place the commas: with two events the first leaves 1 and gets a comma, the
    // second leaves 0 and gets none. With no events the loop is skipped and the array stays empty.
    std::size_t left = area.m_events.size();
    for (const SingleLogEvent& event : area.m_events) {
        writeEvent(out, event);
        out << (--left == 0 ? "\n" : ",\n");
    }
    indent(out, 17) << "]\n";
    indent(out, 13) << "}";
}

void ReportParser::GetEventLogJSON(Common::OutputStream& out)
{
    out << "{\n";
    indent(out, 2) << "\"RISData\":\n";
    indent(out, 2) << "{\n";
    indent(out, 4) << "\"MetaPropertyList\":\n";
    indent(out, 4) << "[\n";
    metaProperty(out, "Application Name", m_header[APPLICATION_NAME], false);
    metaProperty(out, "Version", m_header[APPLICATION_VERSION], false);
    metaProperty(out, "Diagnostic Module Version", m_header[KAVUAPI_VERSION], false);
    metaProperty(out, "TORNVEX Version", m_header[TORNVEX_VERSION], false);
    // The last entry must pass true, or a comma would stand before the closing bracket and break
    // the JSON.
    metaProperty(out, "Time Generated", m_header[TIMESTAMP], true);
    indent(out, 4) << "],\n";
    indent(out, 4) << "\"ControllerList\":\n";
    indent(out, 4) << "[\n";
    std::size_t controllersLeft = m_controllers.size();
    for (const std::string& controller : m_controllers) {
        indent(out, 6) << "{\n";
        indent(out, 8) << "\"Name\" : \"";
        // The line is left open because its comma depends on whether areas follow.
        json(out, controller) << "\"";
        Common::list<RISArea>& areas = m_risAreas[controller];
        // A controller without areas gets no "EventLogs" member at all, rather than an empty
        // array.
        if (areas.empty()) {
            out << "\n";
        } else {
            out << ",\n";
            indent(out, 8) << "\"EventLogs\" :\n";
            indent(out, 11) << "[\n";
            std::size_t areasLeft = areas.size();
            for (RISArea& area : areas) {
                writeArea(out, area);
                out << (--areasLeft == 0 ? "\n" : ",\n");
            }
            indent(out, 11) << "]\n";
        }
        indent(out, 6) << "}";
        out << (--controllersLeft == 0 ? "\n" : ",\n");
    }
    indent(out, 4) << "]\n";
    indent(out, 2) << "}\n";
    out << "}\n";
}

} // namespace KVXSDL_PRIVATE
