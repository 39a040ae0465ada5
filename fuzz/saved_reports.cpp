// Saved reports from outside: any bytes as the text rendering of a report,
// walked by the text scanner and parsed into both outputs, and as a report
// archive checked against its checksum member.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/saved/ReportOpener.h"
#include "diaglib/saved/ReportParser.h"
#include "diaglib/saved/TextReportScanner.h"
#include "fuzz/ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

Common::shared_ptr<unsigned char> textOf(const uint8_t* data, size_t size)
{
    Common::shared_ptr<unsigned char> bytes = Common::make_shared_array<unsigned char>(size + 1);
    if (size != 0)
        std::memcpy(bytes.get(), data, size);
    return bytes;
}

// Every operation of the scanner, past the places a parser stops.
void scanText(const uint8_t* data, size_t size)
{
    KVXSDL_PRIVATE::TextReportScanner scanner(textOf(data, size), size);
    std::string name, value;
    while (scanner.GetNextNameValuePair(name, value)) {
    }
    while (scanner.GetNextController(name))
        while (scanner.GetNextRISSection())
            while (scanner.GetNextNameValuePair(name, value)) {
            }
}

void parseText(const uint8_t* data, size_t size)
{
    Common::shared_ptr<KVXSDL_PRIVATE::ReportScanner> scanner(
        new KVXSDL_PRIVATE::TextReportScanner(textOf(data, size), size));
    KVXSDL_PRIVATE::ReportParser parser(scanner);
    if (!parser.ParseReport())
        return;
    Common::OutputStreamToBuffer out;
    parser.GetRISInfo(out);
    parser.GetEventLogJSON(out);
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
    parseText(data, size);
    checkArchive(data, size);
    return 0;
}
