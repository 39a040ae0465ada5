// Saved reports from outside: any bytes as the text rendering of a report
// walked by the text scanner, and as a report archive checked against its
// checksum member.
#include "diaglib/saved/ReportOpener.h"
#include "diaglib/saved/TextReportScanner.h"
#include "fuzz/ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Every operation of the scanner, in the order a parser uses them.
void scanText(const uint8_t* data, size_t size)
{
    Common::shared_ptr<unsigned char> bytes = Common::make_shared_array<unsigned char>(size + 1);
    if (size != 0)
        std::memcpy(bytes.get(), data, size);
    KVXSDL_PRIVATE::TextReportScanner scanner(bytes, size);
    std::string name, value;
    while (scanner.GetNextNameValuePair(name, value)) {
    }
    while (scanner.GetNextController(name))
        while (scanner.GetNextRISSection())
            while (scanner.GetNextNameValuePair(name, value)) {
            }
}

void checkArchive(const uint8_t* data, size_t size)
{
    KVXSDL_PRIVATE::ReportOpener opener(ScratchFile::holding(data, size));
    int status = 0;
    std::string message;
    opener.IsValidReportZIPFile(status, message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scanText(data, size);
    checkArchive(data, size);
    return 0;
}
