// The reader a saved-report parser walks a rendered report through: its
// controllers, the sections that hold a controller's RIS data area, and
// the name/value pairs of the text.
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {

class ReportScanner {
public:
    virtual ~ReportScanner() = default;
    // The next controller heading's name; false at the end.
    virtual bool GetNextController(std::string& name) = 0;
    // Moves to the next RIS data area section of the current controller;
    // false at the end or where the next controller begins.
    virtual bool GetNextRISSection() = 0;
    // The next name/value pair; false at the end or at a line that is no
    // pair.
    virtual bool GetNextNameValuePair(std::string& name, std::string& value) = 0;

    // Set by a scanner that cannot go on; the parser stops on it.
    bool m_error = false;
};

} // namespace KVXSDL_PRIVATE
