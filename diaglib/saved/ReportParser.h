// The saved-report parser: reads a rendered report through a scanner into
// its header (application, versions, time), its controllers in report
// order and each controller's RIS data areas with their decoded event
// logs, and writes them out as a plain-text summary or as JSON.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"
#include "diaglib/events/EventDecoding.h"
#include "diaglib/saved/ReportScanner.h"

#include <string>

namespace KVXSDL_PRIVATE {

// One RIS data area of a controller: its devices, signature and the
// controller serial number from its dump (each key only when read), and
// the events the dump decodes to.
struct RISArea {
    Common::map<std::string, std::string> m_attributes;
    Common::list<SingleLogEvent> m_events;
};

class ReportParser {
public:
    // Fills the event text tables the dumps are decoded with.
    explicit ReportParser(Common::shared_ptr<ReportScanner> scanner);
    ~ReportParser() = default;
    ReportParser(const ReportParser&) = delete;
    ReportParser& operator=(const ReportParser&) = delete;

    // The header, and when it is accepted every controller after it;
    // answers whether the header was accepted.
    bool ParseReport();
    // True once three header pairs were recognised; a pair of another name
    // refuses the report with the reason in errorText().
    bool ParseReportHeader();
    // Every controller and its RIS areas; false when the scanner failed.
    bool ProcessControllers();
    // Fills the area from the pairs after a RIS section heading until its
    // devices and its dump were both read (true), or no pair comes.
    bool ProcessRISArea(RISArea& area);

    void GetRISInfo(Common::OutputStream& out);
    void GetEventLogJSON(Common::OutputStream& out);

    const std::string& errorText() const { return m_errorText; }
    const Common::map<std::string, std::string>& header() const { return m_header; }
    const Common::list<std::string>& controllers() const { return m_controllers; }
    const Common::map<std::string, Common::list<RISArea> >& risAreas() const { return m_risAreas; }

private:
    void writeEvent(Common::OutputStream& out, const SingleLogEvent& event);
    void writeArea(Common::OutputStream& out, RISArea& area);

    Common::shared_ptr<ReportScanner> m_scanner;
    std::string m_errorText;
    Common::map<std::string, std::string> m_header;
    Common::list<std::string> m_controllers;
    Common::map<std::string, Common::list<RISArea> > m_risAreas;
};

} // namespace KVXSDL_PRIVATE
