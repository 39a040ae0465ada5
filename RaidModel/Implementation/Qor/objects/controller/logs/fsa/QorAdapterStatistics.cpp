// A firmware-API controller's I/O statistics: the raw buffer for a caller,
// and its renderings as one controllerstats XML element and as three CSV
// sections. The renderers read the buffer only within the size that was
// fetched; records the controller's offsets, counts or strides would place
// past it are left out (and traced), the element is still closed.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsRender.h"
#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Passed with __LINE__ to the error reports below, so a failure is logged with this path and the
// line of the call.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

using namespace QorStatistics;

// The totals and the one scaled attribute after each.
void writeScaledTotal(XMLWriter& writer, const char* name, uint64_t blocks)
{
    // The raw block count always goes out first under the plain name; the scaled attribute is an
    // addition and does not replace it.
    writer.writeU64(name, blocks);
    const BlockUnit& unit = blockUnit(blocks);
    // The unit becomes part of the attribute's name, so the name varies with the value: 4096
    // blocks read give ttlBlkRead="4096" and then an attribute called ttlBlkReadMB.
    const std::string scaledName = std::string(name) + unit.suffix;
    // A block counts as 512 bytes. The 4096 blocks are 2097152 bytes, and divided by 1 << 20 they
    // are written as 2 with three decimals.
    const uint64_t bytes = blocks * 512;
    // Shift 0 is the plain byte unit, reached with 0 or 1 block. The figure is then exact and
    // stays an integer instead of going through a double.
    if (unit.shift == 0)
        writer.writeU64(scaledName.c_str(), bytes);
    else
        writer.writeDoubleToThreeDecimal(scaledName.c_str(),
                                         static_cast<double>(bytes) / static_cast<double>(uint64_t{1} << unit.shift));
}

// Compares what the controller claims with what the view could place. When the logical-drive
// section is cut, the view stops before reading the physical-drive section, so the physical
// figures in the trace then say nothing about the drives present.
void traceCutSections(const View& view)
{
    // Nothing is traced in the normal case where both sections fit completely.
    if (view.ldRecordsReadable() != view.ldCount() || view.pdRecordsReadable() != view.pdCount())
        QorTracePrintf("statistics: %u of %u logical-drive and %u of %u physical-drive records lie inside the buffer",
                       static_cast<unsigned>(view.ldRecordsReadable()), view.ldCount(),
                       static_cast<unsigned>(view.pdRecordsReadable()), view.pdCount());
}

// Writes one logical drive. The record argument is a byte offset into the buffer, taken from
// view.ldRecord(), and the numeric offsets below count from it. The totals end at 972 + 4 = 976,
// the size of the smallest logical-drive record, so they can be read for every version.
void writeLogicalDriveXml(XMLWriter& writer, const View& view, std::size_t record, const QorAdapter& adapter)
{
    writer.writeRawString("<logicaldrivestats ");
    const uint32_t handle = view.u32(record);
    writer.writeULong("handle", handle);
    // The id is not in the record; the adapter derives it from the handle.
    writer.writeULong("id", adapter.GetLDIdFromHandle(handle));
    writer.writeU64("numReads", view.u64(record + 928));
    writer.writeU64("numWrites", view.u64(record + 936));
    writeScaledTotal(writer, "ttlBlkRead", view.u64(record + 944));
    writeScaledTotal(writer, "ttlBlkWrite", view.u64(record + 952));
    writer.writeU64("ttlDiskFailures", view.u64(record + 960));
    writer.writeULong("pwrMgtState1", view.u32(record + 968));
    writer.writeULong("pwrMgtState2", view.u32(record + 972));
    // Ends the start tag. Everything before this must be an attribute, everything after it a child
    // element.
    writer.writeRawString(" >\n");
    // With split times, the 17 buckets at offset 8 hold the read intervals and a second set at
    // 1168 holds the write intervals. Without the split, the set at offset 8 covers both, and
    // nothing may be read at 1168 because the record can end there.
    if (view.splitTimes()) {
        writeXmlElement(writer, view, record, Group::InterReadCmdTime, "interReadCmdTime");
        writeXmlElement(writer, view, record, Group::InterWriteCmdTime, "interWriteCmdTime");
    } else {
        writeXmlElement(writer, view, record, Group::InterCmdTime, "interCmdTime");
    }
    // These groups are written only when the view reports SSD figures; the same condition guards
    // the cache block below and the matching CSV columns.
    if (view.hasSsdFigures()) {
        writeXmlElement(writer, view, record, Group::ReadCompletionTime, "readCmdCompletionTime");
        writeXmlElement(writer, view, record, Group::WriteCompletionTime, "writeCmdCompletionTime");
    }
    writeXmlElement(writer, view, record, Group::ReadDisplacement, "readCmdDisplacement");
    writeXmlElement(writer, view, record, Group::WriteDisplacement, "writeCmdDisplacement");
    writeXmlElement(writer, view, record, Group::ReadSize, "readCmdSize");
    writeXmlElement(writer, view, record, Group::WriteSize, "writeCmdSize");
    if (view.hasSsdFigures()) {
        writer.writeRawString("<CacheStatistics>\n");
        writeXmlElement(writer, view, record, Group::UncachedIOs, "UncachedIOs");
        writeXmlElement(writer, view, record, Group::DramCache, "DRAMCacheStats");
        writeXmlElement(writer, view, record, Group::SsdCache, "SSDCacheStats");
        writeXmlElement(writer, view, record, Group::SsdHitHistogram, "ssdHitHistogram");
        writer.writeRawString("</CacheStatistics>\n");
    }
    writer.writeRawString("</logicaldrivestats>\n");
}

// Writes one physical drive from the record at this byte offset. Identity and error counters are
// attributes; completion times, where the record has them, are child elements.
void writePhysicalDriveXml(XMLWriter& writer, const View& view, std::size_t record)
{
    writer.writeRawString("<physicaldrivestats ");
    const uint32_t handle = view.u32(record);
    // Preset to zero because both are filled through pointers.
    unsigned channel = 0;
    unsigned id = 0;
    QorAdapter::GetChanAndIdFromHandle(handle, &channel, &id);
    writer.writeULong("handle", handle);
    writer.writeInt("channel", static_cast<int>(channel));
    writer.writeInt("id", static_cast<int>(id));
    // The counters come from the field table, so a row added there appears here and as a CSV
    // value. The CSV heading in PhysicalNames is separate and has to be extended by hand.
    for (const Field& field : fields(Group::PhysicalCounters, view.version()))
        writer.writeULong(field.name.c_str(), static_cast<unsigned long>(view.value(record, field)));
    // Other versions have no child elements, so the tag closes itself here. Version 3 uses a
    // separate end tag even when the drive has no completion times and the element stays empty.
    if (view.version() != Version3) {
        writer.writeRawString(" />\n");
        return;
    }
    writer.writeRawString(" >\n");
    if (view.pdCompletionTimes()) {
        writeXmlElement(writer, view, record, Group::PhysicalReadCompletionTime, "readCmdCompletionTime");
        writeXmlElement(writer, view, record, Group::PhysicalWriteCompletionTime, "writeCmdCompletionTime");
    }
    writer.writeRawString("</physicaldrivestats>\n");
}

// The logical-drive CSV columns, in the order of the XML.
const Group CsvLogicalGroupsAfterTotals[] = {Group::ReadCompletionTime, Group::WriteCompletionTime,
                                            Group::ReadDisplacement,   Group::WriteDisplacement,
                                            Group::ReadSize,           Group::WriteSize,
                                            Group::UncachedIOs,        Group::DramCache,
                                            Group::SsdCache,           Group::SsdHitHistogram};

// Decides for each group of the list above whether it gets columns. Names and values both ask this
// function, which keeps the heading and the rows the same width.
bool groupWritten(const View& view, Group group)
{
    switch (group) {
    case Group::ReadCompletionTime:
    case Group::WriteCompletionTime:
    case Group::UncachedIOs:
    case Group::DramCache:
    case Group::SsdCache:
    case Group::SsdHitHistogram:
        return view.hasSsdFigures();
    // Displacement and size groups lie in the part of the record common to all versions.
    default:
        return true;
    }
}

// Each name carries its own comma because it is written raw. The order must match the nine values
// at the start of writeLogicalCsvValues; the scaled totals of the XML have no column here.
constexpr const char* LogicalTotalNames[] = {"handle,",          "id,",           "numReads,",
                                             "numWrites,",       "ttlBlkRead,",   "ttlBlkWrite,",
                                             "ttlDiskFailures,", "pwrMgtState1,", "pwrMgtState2,"};

// Writes the heading for the logical-drive rows. Its sequence of groups and conditions has to stay
// in step with writeLogicalCsvValues, or values would land under the wrong names.
void writeLogicalCsvNames(CSVWriter& writer, const View& view)
{
    for (const char* name : LogicalTotalNames)
        writer.writeRawString(name);
    // The split flag belongs to the whole section, not to a record, so one heading suits every
    // row.
    if (view.splitTimes()) {
        writeCsvNames(writer, view, Group::InterReadCmdTime);
        writeCsvNames(writer, view, Group::InterWriteCmdTime);
    } else {
        writeCsvNames(writer, view, Group::InterCmdTime);
    }
    for (Group group : CsvLogicalGroupsAfterTotals)
        if (groupWritten(view, group))
            writeCsvNames(writer, view, group);
}

// Writes one row, in the column order set by writeLogicalCsvNames. The caller supplies the line
// break before it.
void writeLogicalCsvValues(CSVWriter& writer, const View& view, std::size_t record, const QorAdapter& adapter)
{
    const uint32_t handle = view.u32(record);
    writer.writeULong(handle);
    writer.writeULong(adapter.GetLDIdFromHandle(handle));
    // The five 64-bit totals: reads, writes, blocks read, blocks written and disk failures. The
    // two power states after them are 32-bit and so are read separately.
    for (std::size_t offset : {928, 936, 944, 952, 960})
        writer.writeU64(view.u64(record + offset));
    writer.writeULong(view.u32(record + 968));
    writer.writeULong(view.u32(record + 972));
    if (view.splitTimes()) {
        writeCsvValues(writer, view, record, Group::InterReadCmdTime);
        writeCsvValues(writer, view, record, Group::InterWriteCmdTime);
    } else {
        writeCsvValues(writer, view, record, Group::InterCmdTime);
    }
    for (Group group : CsvLogicalGroupsAfterTotals)
        if (groupWritten(view, group))
            writeCsvValues(writer, view, record, group);
}

// Renders a buffer whose header fits; a failure while writing ends the
// text where it had got to.
template <class Writer, class Render>
void renderStatistics(const char* stats, unsigned long size, Writer* writer, Render&& render)
{
    // The render callbacks dereference the writer without a check of their own and rely on this
    // one.
    if (stats == nullptr || writer == nullptr)
        return;
    // The view is built inside the try as well, since collecting its record offsets allocates
    // memory. No exception reaches the caller, and an end tag not yet written by then stays
    // unwritten.
    try {
        const View view(reinterpret_cast<const unsigned char*>(stats), size);
        // Without a complete header nothing at all is written, not even an empty element.
        if (!view.headerFits())
            return;
        traceCutSections(view);
        render(view);
    } catch (...) {
    }
}

// The comma is part of each name. Three identity columns come first, then the six counters in the
// order of the PhysicalCounters table, from which the rows take their values.
constexpr const char* PhysicalNames[] = {"handle,",       "channel,",     "id,",
                                         "senseKey4Cnt,", "mediumErrCnt,", "parityErrCnt,",
                                         "linkFailCnt,",  "abortedCmdCnt,", "smartWarnCnt,"};

} // namespace

// Sized from the drives the adapter currently lists. The fetch and the renderers called without a
// size both use it, so a change in the drive lists between the two changes the assumed size.
unsigned long QorAdapter::statsBufferSize() const
{
    return QorStatistics::bufferSize(logicalDrives.size(), hardDrives.size());
}

// Fills the buffer from the controller. Returns false with ret filled in when the call fails;
// delivered is set in both cases.
bool QorAdapter::fetchStatistics(char* buffer, unsigned long size, unsigned long& delivered, Ret& ret)
{
    // Bytes the controller does not fill are then zero instead of leftover heap contents.
    std::memset(buffer, 0, size);
    // The firmware call takes its sizes as pointers to 32-bit values, hence the local copies.
    const uint32_t requested = static_cast<uint32_t>(size);
    uint32_t answered = 0;
    const FSA_STATUS status = FsaGetControllerStats(m_hAdapter, 0, buffer, &requested, &answered);
    // The answered size comes from the controller, so it is capped at the buffer's real size.
    delivered = std::min<unsigned long>(answered, size);
    if (status == FSA_STS_SUCCESS)
        return true;
    fsaApiError(SourceFile, __LINE__, ret, "FsaGetControllerStats()", status);
    return false;
}

// Fetches into a scratch buffer and copies to the caller only after success, so a failed call
// leaves the caller's buffer as it was.
Ret QorAdapter::getAdapterStats(char* out, unsigned long length)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getAdapterStats(char *pBuffOut)");
    Ret ret(0);
    const unsigned long size = statsBufferSize();
    // The nothrow form turns lack of memory into a null pointer, reported below as -3. The
    // unique_ptr frees the buffer on every return path.
    std::unique_ptr<char[]> scratch(new (std::nothrow) char[size]);
    if (!scratch) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "pBuff = new char[buffsize]");
        return ret;
    }
    // With collection switched off the controller is not asked; ret goes back as created with 0
    // and the caller's buffer is not touched.
    if (!getStatisticDataCollectionEnabled())
        return ret;
    try {
        unsigned long delivered = 0;
        if (!fetchStatistics(scratch.get(), size, delivered, ret))
            return ret;
        // Copies no more than the caller has room for. With a null out pointer the fetch still
        // takes place and only its status is returned.
        if (out != nullptr)
            std::memcpy(out, scratch.get(), std::min(size, length));
    } catch (...) {
    }
    return ret;
}

// For callers that pass no size: the buffer must hold at least statsBufferSize() bytes, as one
// filled by getAdapterStats with that length does.
void QorAdapter::GetStatsXml(char* stats, XMLWriter* writer, Ret& ret)
{
    GetStatsXml(stats, statsBufferSize(), writer, ret);
}

void QorAdapter::GetStatsXml(const char* stats, unsigned long size, XMLWriter* writer, Ret&)
{
    // The lambda captures by reference, which is sound because renderStatistics runs it before
    // returning. The Ret parameter is unnamed, so rendering problems are not reported through it.
    renderStatistics(stats, size, writer, [&](const View& view) {
        writeXmlOpening(*writer, view);
        // Base 0, because the offsets of header groups count from the start of the buffer and not
        // from a record.
        writeXmlElement(*writer, view, 0, Group::OutCmds, "outCmds");
        if (view.hasSsdFigures())
            writeXmlElement(*writer, view, 0, Group::OverallSsdCache, "OverallSSDCacheStats");
        // Bounded by the readable records, not by the count the controller states, which may be
        // larger.
        for (std::size_t k = 0; k < view.ldRecordsReadable(); ++k)
            writeLogicalDriveXml(*writer, view, view.ldRecord(k), *this);
        for (std::size_t k = 0; k < view.pdRecordsReadable(); ++k)
            writePhysicalDriveXml(*writer, view, view.pdRecord(k));
        writer->writeRawString("</controllerstats>\n");
    });
}

// Same requirement as the XML form without a size: the buffer must be at least statsBufferSize()
// bytes long.
void QorAdapter::GetStatsCSV(char* stats, CSVWriter* writer, Ret& ret)
{
    GetStatsCSV(stats, statsBufferSize(), writer, ret);
}

// Writes three sections, each a title line, a heading line and its values. Every condition on a
// heading is repeated on the values, and the two must be changed together.
void QorAdapter::GetStatsCSV(const char* stats, unsigned long size, CSVWriter* writer, Ret&)
{
    renderStatistics(stats, size, writer, [&](const View& view) {
        writer->writeRawString("\nControllerstats \n");
        writer->writeRawString("statsVersion,secondsSinceLastUpdate,ldCount,pdCount,");
        if (view.hasSsdFigures())
            writeCsvNames(*writer, view, Group::HeaderRates);
        writeCsvNames(*writer, view, Group::OutCmds);
        if (view.hasSsdFigures())
            writeCsvNames(*writer, view, Group::OverallSsdCache);
        writer->writeRawString("\n");
        // Written raw, so versionText is asked for the form that brings its own comma.
        writer->writeRawString(view.versionText(true).c_str());
        writer->writeULong(view.secondsSinceLastUpdate());
        writer->writeULong(view.ldCount());
        writer->writeULong(view.pdCount());
        if (view.hasSsdFigures())
            writeCsvValues(*writer, view, 0, Group::HeaderRates);
        writeCsvValues(*writer, view, 0, Group::OutCmds);
        if (view.hasSsdFigures())
            writeCsvValues(*writer, view, 0, Group::OverallSsdCache);

        writer->writeRawString("\nLogicaldrivestats\n");
        // The heading appears even when no record is readable, leaving a section without rows.
        writeLogicalCsvNames(*writer, view);
        for (std::size_t k = 0; k < view.ldRecordsReadable(); ++k) {
            // The break comes before each row, so the heading and the last row need none after
            // them.
            writer->writeRawString("\n");
            writeLogicalCsvValues(*writer, view, view.ldRecord(k), *this);
        }

        writer->writeRawString("\nPhysicaldrivestats \n");
        for (const char* name : PhysicalNames)
            writer->writeRawString(name);
        // Evaluated once, so the heading and all rows agree on whether the completion columns
        // exist.
        const bool completion = view.pdCompletionTimes();
        if (completion) {
            writeCsvNames(*writer, view, Group::PhysicalReadCompletionTime);
            writeCsvNames(*writer, view, Group::PhysicalWriteCompletionTime);
        }
        for (std::size_t k = 0; k < view.pdRecordsReadable(); ++k) {
            const std::size_t record = view.pdRecord(k);
            // Physical-drive rows start with a space after the break, unlike the logical-drive
            // rows.
            writer->writeRawString("\n ");
            const uint32_t handle = view.u32(record);
            unsigned channel = 0;
            unsigned id = 0;
            GetChanAndIdFromHandle(handle, &channel, &id);
            writer->writeULong(handle);
            writer->writeInt(static_cast<int>(channel));
            writer->writeInt(static_cast<int>(id));
            for (const Field& field : fields(Group::PhysicalCounters, view.version()))
                writer->writeULong(static_cast<unsigned long>(view.value(record, field)));
            if (completion) {
                writeCsvValues(*writer, view, record, Group::PhysicalReadCompletionTime);
                writeCsvValues(*writer, view, record, Group::PhysicalWriteCompletionTime);
            }
        }
    });
}
