// The library's calls that read reports back instead of making them: the
// check of a report archive saved on disk against its checksum member.
#pragma once

#include <string>

namespace KVXSDL {

// The verdict on a saved report archive.
struct ReportValidation {
    // False exactly when damage was found (codes 1 and 3).
    bool m_accepted = true;
    // 0 valid, 1 checksum member corrupt, 2 not a zip archive, 3 a member
    // failed, 4 checksum member missing.
    int m_status = -1;
    std::string m_message;
};

// Checks the archive at `path`; a missing or foreign file is code 2.
ReportValidation SDLValidateReport(const std::string& path);

} // namespace KVXSDL
