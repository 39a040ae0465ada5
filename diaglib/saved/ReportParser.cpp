/*
 * Pulls name/value pairs and section headings from a scanner and files them in maps for the output
 * methods. The header must be accepted first; then each controller heading opens a loop over its
 * sections, and each section is read pair by pair. The steps share the scanner's read position, so
 * they depend on being called in that order.
 */
#include "diaglib/saved/ReportParser.h"

#include "diaglib/events/EventTextTables.h"
#include "diaglib/saved/ReportKeys.h"

namespace KVXSDL_PRIVATE {

namespace {

constexpr unsigned kHeaderPairs = 3;
constexpr const char* kVersionSuffix = " Version";

} // namespace

ReportParser::ReportParser(Common::shared_ptr<ReportScanner> scanner) : m_scanner(scanner) { _InitializeMaps(); }

bool ReportParser::ParseReport()
{
    if (!ParseReportHeader())
        return false;
    ProcessControllers();
    return true;
}

bool ReportParser::ParseReportHeader()
{
    if (m_scanner.get() == nullptr || m_scanner->m_error)
        return false;
    // Counts accepted pairs, not distinct keys: a repeated kind overwrites its value and still
    // counts, and a fourth pair is left unread.
    for (unsigned recognised = 0; recognised < kHeaderPairs;) {
        std::string name;
        std::string value;
        if (!m_scanner->GetNextNameValuePair(name, value))
            return false;
        // Two of the fixed names below also contain this suffix, so they must be tested before the
        // application branch. For "Storage Tool Version" the position is 12, leaving "Storage
        // Tool".
        const std::string::size_type version = name.rfind(kVersionSuffix);
        if (name == "TORNVEX Version") {
            m_header[TORNVEX_VERSION] = value;
        } else if (name == "Diagnostic Module Version") {
            m_header[KAVUAPI_VERSION] = value;
        } else if (name == "Time Generated") {
            m_header[TIMESTAMP] = value;
        } else if (version != std::string::npos || name.empty()) {
            // The report's own header opens with an entry whose caption is
            // blank (no application named itself): it is the application
            // pair with an empty name.
            m_header[APPLICATION_NAME] = version == std::string::npos ? std::string() : name.substr(0, version);
            m_header[APPLICATION_VERSION] = value;
        } else {
            m_errorText = "Invalid pair name received from scanner: " + name;
            return false;
        }
        ++recognised;
    }
    return true;
}

bool ReportParser::ProcessControllers()
{
    if (m_scanner.get() == nullptr)
        return false;
    std::string name;
    while (!m_scanner->m_error && m_scanner->GetNextController(name)) {
        m_controllers.push_back(name);
        // A controller heading seen again starts its areas afresh.
        m_risAreas[name] = Common::list<RISArea>();
        while (!m_scanner->m_error && m_scanner->GetNextRISSection()) {
            RISArea area;
            // The result is not used: an area cut short is still kept, with the keys and events it
            // received.
            ProcessRISArea(area);
            m_risAreas[name].push_back(area);
        }
    }
    return !m_scanner->m_error;
}

bool ReportParser::ProcessRISArea(RISArea& area)
{
    if (m_scanner.get() == nullptr)
        return false;
    bool devices = false;
    bool dump = false;
    // The two pairs may come in either order. Other names are passed over, and a signature that
    // follows both is not read.
    while (!(devices && dump)) {
        std::string name;
        std::string value;
        if (!m_scanner->GetNextNameValuePair(name, value))
            return false;
        if (name == "Device Number") {
            area.m_attributes[DEVICE_NAMES] = value;
            devices = true;
        } else if (name == "RIS Signature") {
            area.m_attributes[RIS_SIGNATURE] = value;
        } else if (name == "RIS Hex Dump") {
            const unsigned long size = value.size();
            std::string serialNumber;
            // The value holds raw bytes that may include zeros, so its length goes along with the
            // pointer.
            DecodeDataArea(reinterpret_cast<const unsigned char*>(value.data()), size, area.m_events, serialNumber);
            area.m_attributes[CTRL_SERIAL_NUMBER] = serialNumber;
            dump = true;
        }
    }
    return true;
}

} // namespace KVXSDL_PRIVATE
