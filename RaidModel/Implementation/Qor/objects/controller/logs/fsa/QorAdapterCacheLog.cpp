// The SSD-cache statistics log: the DRAM and SSD cache counters of the
// statistics buffer for one logical drive (log type 14) or summed over
// every logical drive (log type 15), as one ControllerLog element.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsRender.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "platform/Kernel.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr int SingleLogicalDrive = 14;
constexpr int AllLogicalDrives = 15;

using namespace QorStatistics;

// The two arrays run in parallel: the group at index k is written under the element name at index
// k. Their order is also the order of the elements in the log, so an addition goes into both at
// the same place.
const Group CacheGroups[] = {Group::UncachedIOs, Group::DramCache, Group::SsdCache, Group::SsdHitHistogram};
const char* const CacheElements[] = {"UncachedIOs", "DRAMCacheStats", "SSDCacheStats", "ssdHitHistogram"};

// The opening both forms share: controllerstats with the overall SSD
// figures (no outstanding-command histogram).
void writeCacheOpening(XMLWriter& writer, const View& view)
{
    // The controllerstats element stays open after this; each caller writes its closing tag. The
    // record argument 0 below stands where other calls pass a drive record's offset, because the
    // overall figures belong to no single drive.
    writeXmlOpening(writer, view);
    if (view.hasSsdFigures())
        writeXmlElement(writer, view, 0, Group::OverallSsdCache, "OverallSSDCacheStats");
}

void writeCacheBlock(XMLWriter& writer, const View& view, std::size_t record)
{
    writer.writeRawString("<CacheStatistics>\n");
    for (std::size_t k = 0; k < std::size(CacheGroups); ++k)
        writeXmlElement(writer, view, record, CacheGroups[k], CacheElements[k]);
    writer.writeRawString("</CacheStatistics>\n");
}

} // namespace

// Takes the whole statsBufferSize() as readable, so the caller's buffer must be at least that
// long. getAdapterCacheLog() uses the sized form instead and passes the number of bytes delivered.
void QorAdapter::GetCacheXmlAllLD(char* stats, XMLWriter* writer, Ret& ret)
{
    GetCacheXmlAllLD(stats, statsBufferSize(), writer, ret);
}

void QorAdapter::GetCacheXmlAllLD(const char* stats, unsigned long size, XMLWriter* writer, Ret&)
{
    if (stats == nullptr || writer == nullptr)
        return;
    try {
        const View view(reinterpret_cast<const unsigned char*>(stats), size);
        // Tested before the first write, so a buffer too short for its header leaves the writer
        // empty instead of holding an element that is never closed.
        if (!view.headerFits())
            return;
        writeCacheOpening(*writer, view);
        writer->writeRawString("<logicaldrivestats ");
        writer->writeString("id", "ALL");
        writer->writeRawString(" >\n");
        writer->writeRawString("<CacheStatistics>\n");
        for (std::size_t g = 0; g < std::size(CacheGroups); ++g) {
            writer->writeRawString("<");
            writer->writeRawString(CacheElements[g]);
            writer->writeRawString(" ");
            for (const Field& field : fields(CacheGroups[g], view.version())) {
                uint64_t sum = 0;
                // Without SSD figures no record is read, yet each attribute is still written with
                // the value 0. The single-drive form differs: it leaves the CacheStatistics
                // element out.
                if (view.hasSsdFigures())
                    for (std::size_t k = 0; k < view.ldRecordsReadable(); ++k)
                        sum += view.value(view.ldRecord(k), field);
                // The sum is kept in 64 bits and written by the width of the field. For a field
                // narrower than 8 bytes the low 32 bits go out: two drives at 3000000000 each add
                // up to 6000000000, which is written as 1705032704.
                if (field.width == 8)
                    writer->writeU64(field.name.c_str(), sum);
                else
                    writer->writeUInt(field.name.c_str(), static_cast<uint32_t>(sum));
            }
            writer->writeRawString(" />\n");
        }
        writer->writeRawString("</CacheStatistics>\n");
        writer->writeRawString("</logicaldrivestats>\n</controllerstats>\n");
    } catch (...) {
    }
}

void QorAdapter::GetCacheXmlSingleLD(char* stats, XMLWriter* writer, unsigned int ldIndex, Ret& ret)
{
    GetCacheXmlSingleLD(stats, statsBufferSize(), writer, ldIndex, ret);
}

void QorAdapter::GetCacheXmlSingleLD(const char* stats, unsigned long size, XMLWriter* writer, unsigned int ldIndex,
                                     Ret&)
{
    if (stats == nullptr || writer == nullptr)
        return;
    try {
        const View view(reinterpret_cast<const unsigned char*>(stats), size);
        // Only a record the controller returned is read.
        if (!view.headerFits() || ldIndex >= view.ldRecordsReadable())
            return;
        // ldRecord() turns the index into the record's offset in the buffer. The 32-bit value at
        // that offset is the drive's handle, from which the written id is derived.
        const std::size_t record = view.ldRecord(ldIndex);
        writeCacheOpening(*writer, view);
        writer->writeRawString("<logicaldrivestats ");
        writer->writeULong("id", GetLDIdFromHandle(view.u32(record)));
        // The blank before the bracket depends on the statistics version. It means nothing to an
        // XML parser but does change the text byte for byte.
        writer->writeRawString(view.version() == Version3 ? ">\n" : " >\n");
        if (view.hasSsdFigures())
            writeCacheBlock(*writer, view, record);
        writer->writeRawString("</logicaldrivestats>\n</controllerstats>\n");
    } catch (...) {
    }
}

// Fetches the statistics first and writes second, so a refused request or a failed fetch leaves
// the stream as it was. The element is then built in three parts: opening with the controller's
// identity, cache XML, closing tags.
Ret QorAdapter::getAdapterCacheLog(VStream* stream, unsigned long* size, unsigned int ldIndex,
                                   EnumLogTypeRequest type)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getAdapterCacheLog()");
    Ret ret(0);
    const std::time_t now = Platform::current().wallClock();
    const unsigned long bufferSize = statsBufferSize();
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
    if (!buffer) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "pBuff = new char[buffsize]");
        return ret;
    }
    // With collection switched off the result is a success with size 0 and nothing written, so a
    // caller has to look at the size to tell an empty log from a filled one.
    if (!getStatisticDataCollectionEnabled()) {
        if (size != nullptr)
            *size = 0;
        return ret;
    }
    if (stream == nullptr)
        return ret;
    try {
        // Only the bytes the controller answered are read.
        unsigned long delivered = 0;
        if (!fetchStatistics(buffer.get(), bufferSize, delivered, ret))
            return ret;
        const View view(reinterpret_cast<const unsigned char*>(buffer.get()), delivered);
        // With 3 readable records the indexes 0 to 2 pass and 3 is refused. The test comes before
        // the opening tag is written and applies to type 14 alone, since type 15 sums all records
        // and ignores the index.
        if (static_cast<int>(type) == SingleLogicalDrive && ldIndex >= view.ldRecordsReadable()) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                             "Logical drive index beyond the controller's statistics",
                                             static_cast<int32_t>(ldIndex));
            return ret;
        }
        using QorLogText::attribute;
        QorLogText::put(*stream, QorLogText::controllerLogOpening(getAddr().getAdapterID(), static_cast<uint64_t>(type),
                                                                  static_cast<uint64_t>(now)) +
                                     attribute("deviceVendor", QorLogText::escaped(getDeviceVendor())) +
                                     attribute("deviceName", QorLogText::escaped(getDeviceName())) +
                                     attribute("serialNumber", QorLogText::escaped(getSerialNumber())) + ">\n<statslog>\n");
        char* text = nullptr;
        {
            // The writer has a block of its own, and its text is copied into the stream before
            // that block ends, so `text` is not read after the writer is gone.
            XMLWriter writer(&text);
            if (static_cast<int>(type) == AllLogicalDrives)
                GetCacheXmlAllLD(buffer.get(), delivered, &writer, ret);
            else
                GetCacheXmlSingleLD(buffer.get(), delivered, &writer, ldIndex, ret);
            // Null text is traced and not treated as an error: statslog then stays empty, and the
            // closing tags below still complete the document.
            if (text != nullptr)
                QorLogText::put(*stream, std::string(text, writer.getStrSize()));
            else
                QorTracePrintf("getAdapterCacheLog():XmlData is null");
        }
        QorLogText::put(*stream, "</statslog>\n</ControllerLog>\n");
        QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getAdapterCacheLog(): vsXML");
    } catch (...) {
    }
    return ret;
}
