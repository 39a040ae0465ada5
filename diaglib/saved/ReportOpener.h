// The check of a saved report archive against its "report.checksum"
// member: every member that member lists must be present, not empty, and
// have the length and Adler-32 written beside its name. The verdict is a
// code with a fixed message, computed once per opener.
#pragma once

#include "common/containers/SharedPtr.h"

#include <string>

namespace KVXSDL_PRIVATE {

// The verdict codes.
enum ReportVerdict {
    REPORT_VALID = 0,
    REPORT_CHECKSUM_CORRUPT = 1,
    REPORT_NOT_ZIP = 2,
    REPORT_MEMBER_FAILED = 3,
    REPORT_CHECKSUM_MISSING = 4,
};

// The message of a verdict code; "Unknown Status" for any other number.
const char* ReportVerdictMessage(int code);

class ReportOpener {
public:
    // The largest member read into memory. The report job writes members
    // far below it; an archive that declares more is not trusted with an
    // allocation of that size.
    static constexpr unsigned long MaxMemberBytes = 256ul << 20;

    // Opens the archive; a path that is no regular file opens none.
    explicit ReportOpener(const std::string& path);
    ~ReportOpener();
    ReportOpener(const ReportOpener&) = delete;
    ReportOpener& operator=(const ReportOpener&) = delete;

    // The member's whole uncompressed content and its size. An absent or
    // empty member, or one declared larger than MaxMemberBytes, gives a
    // one-byte buffer and size 0.
    Common::shared_ptr<unsigned char> UnzipFile(const std::string& name, unsigned long& size);
    // Whether the member is present, not empty, not above the cap, and its
    // size and Adler-32 as eight upper-case hexadecimal digits equal the
    // two fields exactly.
    bool ValidateFileAndChecksum(const std::string& name, const std::string& lengthField,
                                 const std::string& checksumField);
    // Computes the verdict, once.
    void ValidateZIPFile();
    // The verdict code and message; false exactly for the damage verdicts
    // (1 and 3). An archive that did not open gives 2 and true.
    bool IsValidReportZIPFile(int& status, std::string& message);

private:
    // Whether the member (its exact name) is in the archive, with its
    // declared uncompressed size.
    bool declaredSize(const std::string& name, unsigned long& declared);
    // Whether the member is listed in the archive with a size above the cap.
    bool declaredTooLarge(const std::string& name);
    void verdict(int code);

    std::string m_path;
    void* m_archive = nullptr;
    bool m_validated = false;
    bool m_opened = false;
    int m_status = -1;
    std::string m_message;
};

} // namespace KVXSDL_PRIVATE
