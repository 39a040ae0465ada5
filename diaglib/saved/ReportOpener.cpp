/*
 * Holds a ZIP archive open for the life of one object and checks its content against a checksum
 * list stored inside it. The list is loaded through the same capped read as the members it names,
 * then split into entries whose members are read, measured and summed until one fails or the list
 * ends. The outcome is stored as a code and message that later queries return. Reading needs an
 * open handle, so the query answers for an unopened archive before starting the check.
 */
#include "diaglib/saved/ReportOpener.h"

#include "common/compression/Compression.h"
#include "common/text/Conversion.h"

#include <new>

namespace KVXSDL_PRIVATE {

namespace {

constexpr const char* kChecksumMember = "report.checksum";
constexpr const char* kSeparators = ";\r\n";
// An entry is its name, ":", eight digits, ":" and eight digits.
constexpr std::string::size_type kFieldsLength = 18;

struct VerdictRow {
    int code;
    const char* message;
};

constexpr VerdictRow kVerdicts[] = {
    {REPORT_VALID, "Report File is valid."},
    {REPORT_CHECKSUM_CORRUPT, "Report File cannot be validated: Checksum file is corrupt."},
    {REPORT_NOT_ZIP, "Report File cannot be validated: The report file is not a ZIP archive."},
    {REPORT_MEMBER_FAILED, "Report File is Invalid: The file is either incomplete, or one of the individual files "
                           "failed the validation tests."},
    {REPORT_CHECKSUM_MISSING, "Report File cannot be validated: Checksum file not found."},
};

} // namespace

const char* ReportVerdictMessage(int code)
{
    for (const VerdictRow& row : kVerdicts)
        if (row.code == code)
            return row.message;
    return "Unknown Status";
}

ReportOpener::ReportOpener(const std::string& path) : m_path(path)
{
    // Only a regular file can be an archive: the reader opens nothing else
    // (a FIFO would wait for a writer that may never come).
    m_archive = Common::Compression::UnZipOpen(m_path.c_str());
    m_opened = m_archive != nullptr;
}

ReportOpener::~ReportOpener()
{
    if (m_archive != nullptr)
        Common::Compression::UnZipClose(m_archive);
}

bool ReportOpener::declaredSize(const std::string& name, unsigned long& declared)
{
    declared = 0;
    // A name holding a NUL byte would be looked up cut short.
    return name.find('\0') == std::string::npos &&
           Common::Compression::UnZipTell(m_archive, name.c_str(), &declared);
}

bool ReportOpener::declaredTooLarge(const std::string& name)
{
    unsigned long declared = 0;
    return declaredSize(name, declared) && declared > MaxMemberBytes;
}

Common::shared_ptr<unsigned char> ReportOpener::UnzipFile(const std::string& name, unsigned long& size)
{
    size = 0;
    unsigned long declared = 0;
    // These tests come before the allocation: size 0 is reserved for failure, and a declared size
    // above the cap must not reach make_shared_array.
    if (declaredSize(name, declared) && declared > 0 && declared <= MaxMemberBytes) {
        try {
            // Zeroed: bytes a damaged member does not deliver stay 0 and
            // show as a checksum mismatch.
            Common::shared_ptr<unsigned char> bytes = Common::make_shared_array<unsigned char>(declared);
            Common::Compression::UnZipRead(m_archive, name.c_str(),
                                           Common::Compression::_ZipDataStream(bytes.get(), declared));
            size = declared;
            return bytes;
        } catch (const std::bad_alloc&) {
            size = 0;
        }
    }
    // The buffer can be dereferenced even on failure, so callers must test the size, not the
    // pointer.
    return Common::make_shared_array<unsigned char>(1);
}

bool ReportOpener::ValidateFileAndChecksum(const std::string& name, const std::string& lengthField,
                                           const std::string& checksumField)
{
    unsigned long size = 0;
    const Common::shared_ptr<unsigned char> bytes = UnzipFile(name, size);
    if (size == 0)
        return false;
    // The cap is 2^28 bytes, so narrowing to a 32-bit unsigned int loses nothing.
    const unsigned int length = static_cast<unsigned int>(size);
    // Compared as text, so the digits must also match in case and leading zeros. A wrong length
    // ends the check before the checksum is computed.
    if (Conversion::hexToString<unsigned int>(length) != lengthField)
        return false;
    const unsigned int checksum = Common::Compression::GenerateChecksum(bytes.get(), length);
    return Conversion::hexToString<unsigned int>(checksum) == checksumField;
}

void ReportOpener::verdict(int code)
{
    m_status = code;
    m_message = ReportVerdictMessage(code);
}

void ReportOpener::ValidateZIPFile()
{
    if (m_validated)
        return;
    // Set before the work, so that the early returns below also count as done and their verdict is
    // kept.
    m_validated = true;
    // UnzipFile reports absent and oversized members alike as size 0, so an oversized list is told
    // apart first; otherwise it would be called missing.
    if (declaredTooLarge(kChecksumMember)) {
        verdict(REPORT_CHECKSUM_CORRUPT);
        return;
    }
    unsigned long size = 0;
    const Common::shared_ptr<unsigned char> bytes = UnzipFile(kChecksumMember, size);
    if (size == 0) {
        verdict(REPORT_CHECKSUM_MISSING);
        return;
    }
    const std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    // The entries are walked by offset: the remaining text is text[start..].
    for (std::string::size_type start = 0;;) {
        const std::string::size_type end = text.find(';', start);
        if (end == std::string::npos) {
            verdict(REPORT_CHECKSUM_CORRUPT);
            return;
        }
        const std::string entry = text.substr(start, end - start);
        // Skips a whole run of separators, so a line end after ";" does not become part of the
        // next name.
        const std::string::size_type next = text.find_first_not_of(kSeparators, end);
        // None or one character after the separators: this is the last entry.
        const bool last = next == std::string::npos || text.size() - next < 2;
        // For "a.txt:0000001A:0B2C03D4" the colon is at 5, the size is 23 = 5 + 18 and the second
        // colon is at 14; the fields start at 6 and 15. Checking the size first keeps entry[colon
        // + 9] in range.
        const std::string::size_type colon = entry.find(':');
        if (colon == std::string::npos || colon == 0 || entry.size() != colon + kFieldsLength ||
            entry[colon + 9] != ':') {
            verdict(REPORT_CHECKSUM_CORRUPT);
            return;
        }
        if (!ValidateFileAndChecksum(entry.substr(0, colon), entry.substr(colon + 1, 8), entry.substr(colon + 10, 8))) {
            verdict(REPORT_MEMBER_FAILED);
            return;
        }
        if (last) {
            verdict(REPORT_VALID);
            return;
        }
        start = next;
    }
}

bool ReportOpener::IsValidReportZIPFile(int& status, std::string& message)
{
    status = -1;
    message = ReportVerdictMessage(status);
    if (!m_opened) {
        status = REPORT_NOT_ZIP;
        message = ReportVerdictMessage(status);
        return true;
    }
    ValidateZIPFile();
    status = m_status;
    message = m_message;
    // Codes 0, 2 and 4 are even and give true, 1 and 3 give false; the parity of a new code would
    // decide its answer here.
    return status % 2 == 0;
}

} // namespace KVXSDL_PRIVATE
