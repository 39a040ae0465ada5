// Log and report answers from outside: any bytes as a drive's LOG SENSE
// pages and READ DEFECT DATA headers, as a firmware event record, as a
// controller statistics buffer rendered to XML and CSV, and as a
// controller-made history template with its parameters.
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventDispatch.h"
#include "RaidModel/Implementation/Qor/translations/QorHistoryTemplate.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSasLogPages.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsRender.h"
#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Every parser gets the same bytes whatever page code they carry, so each must reject or survive
// pages meant for another. The length may be zero, when the input held only the selector byte.
void sasPages(const unsigned char* data, size_t size)
{
    SasLogPageSupport support;
    getSupportedLogSensePages(data, size, support);
    // This flag and the two bytes are shared by the parsers below and not reset between calls, so
    // a later parser can start with values an earlier one set.
    bool found = false;
    unsigned char a = 0, b = 0;
    processSCSIInfoExceptionLogPage(data, size, found, a, b);
    processSCSITempLogPage(data, size, found, a, b);
    unsigned long long value = 0;
    processSCSIReadWriteErrorCounterLogPage(data, size, found, value);
    // Both vendor page parsers write into this one array, so neither may fill more than five
    // slots.
    unsigned long long values[5] = {};
    processSCSISeagateCacheInfoLogPage(data, size, found, values);
    processSCSISeagateFactoryInfoLogPage(data, size, found, values);
    unsigned char format = 0;
    unsigned int count = 0;
    // The two headers differ: the 12-byte command's has a four-byte list length, the 10-byte
    // command's a two-byte one. The same input is therefore measured in two ways.
    processReadDefectData12(data, size, format, count);
    processReadDefectData10(data, size, format, count);
}

void event(const unsigned char* data, size_t size)
{
    tag_FSA_EVENT record;
    // A short input leaves the rest of the record zero, and a long one is cut at the record's
    // size, so the decoder always sees a fully initialised record.
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
    char* text = nullptr;
    XMLWriter writer(&text);
    Addr address;
    QorDecodeEvent(record, address, &writer);
}

void statistics(const unsigned char* data, size_t size)
{
    using namespace QorStatistics;
    const View view(data, size);
    // Nothing else may be asked of the view until the header is known to fit; a shorter buffer
    // ends here with no output.
    if (!view.headerFits())
        return;
    char* xml = nullptr;
    char* csv = nullptr;
    XMLWriter xmlWriter(&xml);
    CSVWriter csvWriter(&csv);
    writeXmlOpening(xmlWriter, view);
    const Group header[] = {Group::OutCmds, Group::HeaderRates, Group::OverallSsdCache};
    for (Group group : header) {
        writeXml(xmlWriter, view, 0, group);
        writeCsvValues(csvWriter, view, 0, group);
    }
    // The bound is the number of records that can be read from the buffer, not simply a count the
    // buffer claims. The inner loop depends on the enumerators from InterCmdTime to
    // SsdHitHistogram being consecutive: a group inserted between them is rendered for logical
    // drives too.
    for (std::size_t i = 0; i < view.ldRecordsReadable(); ++i)
        for (int group = static_cast<int>(Group::InterCmdTime); group <= static_cast<int>(Group::SsdHitHistogram);
             ++group) {
            writeXml(xmlWriter, view, view.ldRecord(i), static_cast<Group>(group));
            writeCsvValues(csvWriter, view, view.ldRecord(i), static_cast<Group>(group));
        }
    for (std::size_t i = 0; i < view.pdRecordsReadable(); ++i)
        for (Group group : {Group::PhysicalCounters, Group::PhysicalReadCompletionTime,
                            Group::PhysicalWriteCompletionTime}) {
            writeXml(xmlWriter, view, view.pdRecord(i), group);
            writeCsvValues(csvWriter, view, view.pdRecord(i), group);
        }
}

void historyTemplate(const unsigned char* data, size_t size)
{
    uint32_t parameters[8] = {};
    // Parameters come first and the template text gets what is left. With 40 bytes, 32 fill the
    // eight parameters and 8 become text; with 10, two parameters and half of the third are
    // filled, the others stay zero and the text is empty.
    const size_t taken = size < sizeof parameters ? size : sizeof parameters;
    std::memcpy(parameters, data, taken);
    qorExpandHistoryTemplate(std::string(reinterpret_cast<const char*>(data) + taken, size - taken), parameters);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte is read below, so an empty input has to leave first.
    if (size == 0)
        return 0;
    // The first byte chooses the decoder; the rest is the answer.
    const unsigned char* answer = data + 1;
    const size_t length = size - 1;
    // The remainder spreads all 256 selector values evenly over the four decoders: 6 gives 2, the
    // statistics buffer, and 7 gives 3, which falls to the default.
    switch (data[0] % 4) {
    case 0:
        sasPages(answer, length);
        break;
    case 1:
        event(answer, length);
        break;
    case 2:
        statistics(answer, length);
        break;
    default:
        historyTemplate(answer, length);
        break;
    }
    return 0;
}
