// The library's calls that read reports back instead of making them: the
// last generated report's controllers and RIS data areas as a summary or
// as JSON event logs, and the check of a report archive saved on disk
// against its checksum member.
#pragma once

#include "common/streams/OutputStream.h"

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

// The summary of the last generated report's controllers and their RIS
// areas; nothing before SDLInitialize, while a report job runs, without a
// report or when its header is refused.
void SDLGetRISInfo(Common::OutputStream& out);
// The controllers' decoded event logs of the last generated report as
// JSON, under the same conditions.
void SDLGetRISLogs(Common::OutputStream& out);
// Checks the archive at `path`; a missing or foreign file is code 2.
ReportValidation SDLValidateReport(const std::string& path);

} // namespace KVXSDL
