// The scanner over the plain-text rendering of a report held in memory.
// Lines end with LF (a CR before it is dropped) and empty lines are
// skipped. A pair line is longer than 40 characters: a name column of 40
// and the value after it, both trimmed; a line whose name column is blank
// continues the one before. A "Device Number" pair may be followed by a
// device table whose row names become its value, joined by ","; a "RIS
// Hex Dump" pair carries its bytes as lower-case hexadecimal pairs over
// its value and continuation lines, decoded into a value of exactly
// DumpBytes bytes.
#pragma once

#include "common/containers/SharedPtr.h"
#include "diaglib/saved/ReportScanner.h"

#include <string>

namespace KVXSDL_PRIVATE {

class TextReportScanner : public ReportScanner {
public:
    // The size of every decoded dump: its bytes followed by zero bytes.
    static constexpr unsigned long DumpBytes = 0x28000;

    // Shares the buffer; the text need not end with LF or NUL.
    TextReportScanner(Common::shared_ptr<unsigned char> buffer, unsigned long size);
    ~TextReportScanner() override = default;

    // The next raw line, possibly empty; false at the end. A last piece of
    // one byte without a line end is no line.
    bool ReadLine(std::string& line);
    // The line given back, if any, else the next non-empty raw line.
    bool GetNextLine(std::string& line);

    bool GetNextNameValuePair(std::string& name, std::string& value) override;
    bool GetNextRISSection() override;
    bool GetNextController(std::string& name) override;

private:
    // The line is read again by the next GetNextLine (an empty one is not).
    void giveBack(const std::string& line);
    // After a "Device Number" pair: the names of a device table that
    // follows, or the value left as it is.
    void readDeviceTable(std::string& value);
    // The dump of a "RIS Hex Dump" pair whose first line is `line`.
    void readHexDump(const std::string& line, std::string& value);

    Common::shared_ptr<unsigned char> m_buffer;
    unsigned long m_size = 0;
    unsigned long m_position = 0;
    std::string m_pendingLine;
};

} // namespace KVXSDL_PRIVATE
