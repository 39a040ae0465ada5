// The drive error table (log type 0) and the dead-drive log (log type 5) of
// a firmware-API controller, each as one ControllerLog element. Both come
// in an older and a newer record form chosen by what the controller
// reports; every record is read only within what was fetched, and texts
// from the drives are written with the XML escapes.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDeviceInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// The newer table starts with this many bytes of header: the entry size is read at 2, the entry
// count at 4, the version at 8 and the table-full bit at 10. The first entry follows at 12.
constexpr uint32_t NewTableHeader = 12;
constexpr uint32_t LargestNewTable = 65535;
constexpr uint32_t OldTableEntries = 341;
constexpr uint64_t NoEnclosure = 2147483647;
constexpr uint32_t DeviceAddressWideBit = 1u << 21;

using Bytes = Common::WireBytes;
using QorLogText::attribute;

// Returns the raw fixed-width field with its NULs and blanks; the callers decide how to cut it.
std::string field(const Bytes& in, size_t offset, size_t width)
{
    std::string text(width, '\0');
    in.copyOut(offset, &text[0], width);
    return text;
}

// Up to the first NUL.
std::string upToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// Up to the first NUL, leading blanks dropped.
std::string trimmed(const std::string& text)
{
    // Blanks at the end stay: "  AB12 " becomes "AB12 ". A field of blanks alone gives an empty
    // text.
    const std::string head = upToNul(text);
    const size_t first = head.find_first_not_of(' ');
    return first == std::string::npos ? "" : head.substr(first);
}

// Gives 16 lowercase hex digits in the order the bytes are stored, high half first, so a byte 0x5A
// is written as "5a".
std::string wwnText(const Bytes& in, size_t offset)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (size_t k = 0; k < 8; ++k) {
        const uint8_t byte = in.u8(offset + k);
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return text;
}

// Every byte outside 0x20 to 0x7F as "?".
std::string printable(const std::string& text)
{
    // Works byte by byte, so a character encoded in several bytes becomes several question marks.
    // It runs before the XML escaping, which does not have to deal with control bytes in these
    // texts.
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7F)
            c = '?';
    return out;
}

std::string text(const std::string& value) { return QorLogText::escaped(value); }

std::unique_ptr<unsigned char[]> zeroed(uint64_t size)
{
    // A size of 0 still allocates one byte, so a null result means that memory ran out and not
    // that the table was empty. The empty parentheses set the bytes to zero.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size == 0 ? 1 : size]());
    return buffer;
}

} // namespace

void QorAdapter::decodeDeviceAddress(uint32_t address, uint32_t& channel, uint32_t& device) const
{
    // Wide form: 0x02000015 gives channel 2 and device 21. Narrow form: bits 7 to 12 are the
    // channel, bits 0 to 3 the low part of the device, and bits 4 to 6 move up to bit 16. So 0x123
    // gives channel 2 and device 0x20003.
    if ((m_generalInfo.fsaSupportedOptions2 & DeviceAddressWideBit) != 0) {
        channel = address >> 24;
        device = address & 0xFFFFFF;
    } else {
        channel = (address >> 7) & 0x3F;
        device = (address & 0xF) | (((address >> 4) & 0x7) << 16);
    }
}

// The attachment of the hard drive at the address, when its slot is known.
const QorPhysicalDeviceAttach* QorAdapter::placedDriveAttachment(uint32_t channel, uint32_t device,
                                                                 bool needEnclosure) const
{
    RaidObject* child = getChild(qorDeviceAddress(getAddr().getAdapterID(), channel, device), true);
    // A null answer covers several cases alike: no such child, a child that is not a hard drive,
    // no attachment of this type, or a slot information level of 3 or less. Callers then leave out
    // the slot attributes.
    if (child == nullptr || !child->isInstanceOf("HardDrive"))
        return nullptr;
    const auto* attach = dynamic_cast<const QorPhysicalDeviceAttach*>(child->getAttachment());
    if (attach == nullptr || QorDeviceInfoFields(attach->getDevInfo()).SlotInformationLevel() <= 3)
        return nullptr;
    // The older error table asks for a known enclosure as well; the version 0 dead-drive log
    // passes false and is content with the slot level.
    if (needEnclosure && attach->fsaEnclosureId == NoEnclosure)
        return nullptr;
    return attach;
}

// Asks for the size of the newer table first and lets the answer choose the record form. Both
// branches write their own opening tag once the fetch has succeeded, so a failed fetch leaves the
// stream untouched; the closing tag is shared.
Ret QorAdapter::getDeviceLog(VStream* stream, unsigned long* size)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getDeviceLog()");
    Ret ret(0);
    if (stream == nullptr)
        return ret;
    const std::time_t now = Platform::current().wallClock();
    const std::string adapterID = std::to_string(getAddr().getAdapterID());
    const std::string opening = "<ControllerLog" + attribute("controllerID", adapterID) + attribute("type", "0") +
                                attribute("time", static_cast<uint64_t>(now));
    uint32_t tableSize = 0;
    const FSA_STATUS sized = FsaGetDriveErrorTableSize(m_hAdapter, &tableSize);
    // A failed size call, a size of 0 or one above 65535 all lead to the older table. A failure of
    // the size call is therefore not reported as an error by itself.
    if (sized == FSA_STS_SUCCESS && tableSize >= 1 && tableSize <= LargestNewTable) {
        auto table = zeroed(tableSize);
        if (!table) {
            ret.ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new char[maxTableSize] failed");
            return ret;
        }
        uint32_t delivered = 0;
        const FSA_STATUS status = FsaGetDriveErrorTable2(m_hAdapter, tableSize, table.get(), &delivered);
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetDriveErrorTable2()", status);
            return ret;
        }
        // Only the bytes the adapter answered are the table: the size it
        // announced and the count in the header bound nothing beyond them.
        const Bytes in(table.get(), std::min(delivered, tableSize));
        const uint16_t entrySize = in.le16(2);
        const uint16_t version = in.le16(8);
        // The subtraction is unsigned, so an answer no longer than the header must yield 0;
        // otherwise the room would wrap to a huge number and entries would be read past the table.
        const uint32_t room = in.size() > NewTableHeader ? static_cast<uint32_t>(in.size()) - NewTableHeader : 0;
        // Entries lie 16 (version 1) or 60 bytes apart; none is read past the
        // bytes answered, whatever size the header gives them.
        const uint32_t step = version == 1 ? 16 : 60;
        // The entry count is held down by the header's entry size and then by the real step. With
        // 252 bytes answered the room is 240: version 2 entries at 60 bytes allow 4, even if the
        // header counts 10. An entry size of 0 skips the division, leaving the next line to set
        // the limit.
        uint32_t listed = std::min<uint32_t>(in.le16(4), entrySize == 0 ? room : room / entrySize);
        listed = std::min(listed, room / step);
        // Version 0 still gives a complete element with its version and tableFull attributes, just
        // without entries.
        if (version == 0)
            listed = 0; // no layout is known for it
        QorLogText::put(*stream, opening + attribute("version", static_cast<uint64_t>(version)) +
                                     attribute("tableFull", (in.u8(10) & 1) != 0 ? "true" : "false") + ">\n");
        for (uint32_t k = 0; k < listed; ++k) {
            const size_t e = NewTableHeader + static_cast<size_t>(k) * step;
            std::string line = "    <driveErrorEntry";
            // Version 1 entries place a drive by its address and slot. The later layout has no
            // such address and identifies the drive by vendor, serial number and world-wide name
            // instead.
            if (version == 1) {
                uint32_t channel = 0;
                uint32_t device = 0;
                decodeDeviceAddress(in.le32(e), channel, device);
                line += attribute("adapterID", adapterID) + attribute("channelID", uint64_t{channel}) +
                        attribute("deviceID", uint64_t{device}) + attribute("slotNum", in.u8(e + 5)) +
                        attribute("enclIndex", in.u8(e + 6)) + attribute("numParityErrors", in.le16(e + 8)) +
                        attribute("linkFailures", in.le16(e + 10)) + attribute("hwErrors", in.u8(e + 7)) +
                        attribute("abortedCmds", in.le16(e + 12)) + attribute("mediumErrors", in.le16(e + 14)) + "/>\n";
            } else {
                line += attribute("smartError", (in.u8(e + 10) & 1) != 0 ? "true" : "false") +
                        attribute("vendorID", text(trimmed(field(in, e + 44, 8)))) +
                        attribute("serialNumber", text(trimmed(field(in, e + 16, 20)))) +
                        attribute("wwn", wwnText(in, e + 36));
                // The identifier has 24 bits: the byte at 13 is the high part and the 16-bit value
                // at 14 the low part. A byte of 1 and a low part of 5 give 65541. Before version 3
                // the attribute is left out.
                if (version >= 3)
                    line += attribute("deviceID", (uint64_t{in.u8(e + 13)} << 16) | in.le16(e + 14));
                // The product text keeps its leading blanks, unlike the vendor and serial number
                // above, which go through trimmed().
                line += attribute("productID", text(upToNul(field(in, e + 52, 8)))) +
                        attribute("numParityErrors", in.le16(e + 4)) + attribute("linkFailures", in.le16(e + 6)) +
                        attribute("hwErrors", in.u8(e + 1)) + attribute("abortedCmds", in.le16(e + 8)) +
                        attribute("mediumErrors", in.le16(e + 2)) + attribute("smartWarning", in.u8(e + 12)) +
                        " />\n";
            }
            QorLogText::put(*stream, line);
        }
    } else {
        auto table = zeroed(uint64_t{OldTableEntries} * FSA_DRIVE_ERROR_ENTRY_SIZE);
        if (!table) {
            ret.ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                           "pDriveErrorTable = new FSA_DRIVE_ERROR_TABLE_ENTRY_OLD[MAX_DRIVE_ERROR_TABLE_ENTRIES_OLD]");
            return ret;
        }
        // The count works both ways: going in it is the number of entries the buffer can hold,
        // coming back the number the controller answered.
        uint32_t count = OldTableEntries;
        const FSA_STATUS status = FsaGetDriveErrorTable(m_hAdapter, &count, table.get());
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetDriveErrorTable()", status);
            return ret;
        }
        // The count is of the entries answered whole.
        count = std::min(count, OldTableEntries);
        // The view covers the counted entries and not the whole allocation, so it ends where the
        // answered data ends.
        const Bytes in(table.get(), uint64_t{count} * FSA_DRIVE_ERROR_ENTRY_SIZE);
        QorLogText::put(*stream, opening + ">\n");
        for (uint32_t k = 0; k < count; ++k) {
            const size_t e = static_cast<size_t>(k) * FSA_DRIVE_ERROR_ENTRY_SIZE;
            uint32_t channel = 0;
            uint32_t device = 0;
            decodeDeviceAddress(in.le32(e), channel, device);
            std::string line = "    <driveErrorEntry" + attribute("adapterID", adapterID) +
                               attribute("channelID", uint64_t{channel}) + attribute("deviceID", uint64_t{device}) +
                               attribute("numParityErrors", in.u8(e + 4)) + attribute("linkFailures", in.u8(e + 5)) +
                               attribute("hwErrors", in.u8(e + 6));
            // The entry has slot and enclosure bytes in any case, but they are written just for a
            // drive the model has placed. A missing attribute tells the reader that the place is
            // unknown, where a 0 would look like a real slot.
            if (placedDriveAttachment(channel, device, true) != nullptr)
                line += attribute("slotNum", in.u8(e + 7)) + attribute("enclIndex", in.u8(e + 8));
            QorLogText::put(*stream, line + "/>\n");
        }
    }
    QorLogText::put(*stream, "</ControllerLog>\n");
    QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getDeviceLog(): vs");
    return ret;
}

namespace {

// Seconds the local time is ahead of UTC now (0 when it cannot be had).
long localOffset(std::time_t now)
{
    std::tm local{};
    std::tm utc{};
    if (localtime_r(&now, &local) == nullptr || gmtime_r(&now, &utc) == nullptr)
        return 0;
    // mktime reads both broken-down times as local time, so their difference is the zone's offset.
    // With both marked as standard time, a summer-time hour stays in the difference. At 12:00 UTC
    // in a zone two hours ahead, 14:00 less 12:00 gives 7200.
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    return static_cast<long>(std::mktime(&local) - std::mktime(&utc));
}

// These names pair by index with the six values that timeAttributes() collects, so both lists keep
// the same order.
constexpr const char* TimeNames[] = {"rtcSeconds", "rtcMinutes", "rtcHours", "rtcDay", "rtcMonth", "rtcYear"};

// The six time attributes of an entry, moved by `offset` seconds and
// normalised by calendar arithmetic when `shift` is set.
std::string timeAttributes(const Bytes& in, size_t seconds, size_t year, bool shift, long offset)
{
    // `seconds` is the offset of five single bytes in a row, seconds to month; the year is a
    // separate 16-bit value. Version 0 entries pass 5 and 10, version 1 entries 1 and 6.
    uint64_t values[6] = {in.u8(seconds),     in.u8(seconds + 1), in.u8(seconds + 2),
                          in.u8(seconds + 3), in.u8(seconds + 4), in.le16(year)};
    if (shift) {
        std::tm when{};
        // The whole offset is added to the seconds, which may go far beyond 59 or below 0. The
        // normalising below carries it on: 23:30:00 on day 14 with an offset of 3600 becomes
        // 00:30:00 on day 15.
        when.tm_sec = static_cast<int>(values[0]) + static_cast<int>(offset);
        when.tm_min = static_cast<int>(values[1]);
        when.tm_hour = static_cast<int>(values[2]);
        when.tm_mday = static_cast<int>(values[3]);
        when.tm_mon = static_cast<int>(values[4]);
        // The tm structure counts years from 1900, so that number is taken off here and added
        // again when the values are read back: 2020 is held as 120.
        when.tm_year = static_cast<int>(values[5]) - 1900;
        // Called for its effect on `when`, whose fields it brings into range; the returned time is
        // not needed. timegm works in UTC, so the host's zone is not applied on top of the offset.
        timegm(&when);
        const int normalised[6] = {when.tm_sec, when.tm_min, when.tm_hour, when.tm_mday, when.tm_mon,
                                   when.tm_year + 1900};
        for (int k = 0; k < 6; ++k)
            values[k] = static_cast<uint64_t>(normalised[k]);
    }
    std::string out;
    for (int k = 0; k < 6; ++k)
        out += attribute(TimeNames[k], values[k]);
    return out;
}

// Fewer bytes than any dead-drive entry's line takes: its element name and
// attribute names alone are longer.
constexpr uint64_t LeastDeadEntryText = 128;

// Whether `count` entries can be written into the room the stream has left
// (a stream that grows has room for any number).
bool deadEntriesFit(const VStream& stream, uint32_t count)
{
    if (stream.growsItsBuffer())
        return true;
    // With a capacity of 4096 and 256 bytes used the room is 3840, so 30 entries pass and 31 do
    // not. Passing is no promise that the text fits, since real lines are longer than 128 bytes;
    // the writing loop therefore still watches for overflow.
    const uint64_t room = stream.getCapacity() > stream.length ? stream.getCapacity() - stream.length : 0;
    return uint64_t{count} <= room / LeastDeadEntryText;
}

} // namespace

// Reads in two steps: a first call without an entry buffer gets the header with version and count,
// and a second call fetches the entries into a buffer sized from them. The version chooses the
// entry size, the layout and whether times can be shifted to local time.
Ret QorAdapter::getDeadDriveLog(VStream* stream, unsigned long* size, bool localTime)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getDeadDriveLog()");
    Ret ret(0);
    if (stream == nullptr)
        return ret;
    const std::time_t now = Platform::current().wallClock();
    unsigned char header[FSA_DEAD_DRIVE_HEADER_SIZE] = {};
    uint32_t length = 0;
    FSA_STATUS status = FsaGetDeadDriveLog2(m_hAdapter, header, nullptr, &length);
    // Status 5 is accepted next to success for this header-only call. The later call that fetches
    // entries accepts success alone.
    if (status != FSA_STS_SUCCESS && status != 5) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaGetDeadDriveLog()", status);
        return ret;
    }
    const Bytes head(header, sizeof header);
    const uint16_t version = head.le16(16);
    const uint32_t count = head.le32(0);
    const std::string adapterID = std::to_string(getAddr().getAdapterID());
    // The opening tag is left without its closing bracket; the paths that complete the element
    // write it once the version is judged or the entries are in hand.
    QorLogText::put(*stream, "<ControllerLog" + attribute("controllerID", adapterID) + attribute("type", "5") +
                                 attribute("time", static_cast<uint64_t>(now)) +
                                 attribute("version", static_cast<uint64_t>(version)));
    if (version > 1) {
        // A layout this object does not know: the element is closed empty.
        QorLogText::put(*stream, ">\n</ControllerLog>\n");
        QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getDeadDriveLog(): vs");
        // The unsupported version is reported only if finish() left the return code at 0, so an
        // error already recorded there is not replaced.
        if (ret.ReturnCode == 0) {
            QorOperationChecks::notSupported(SourceFile, __LINE__, ret, "Dead drive log version", version);
        }
        return ret;
    }
    const uint32_t entrySize = version == 0 ? FSA_DEAD_DRIVE_ENTRY_SIZE : FSA_DEAD_DRIVE_ENTRY_SIZE_V1;
    const char* what = version == 0 ? "getDeadDriveLog(): version 0 - vs" : "getDeadDriveLog(): version 1 - vs";
    if (!deadEntriesFit(*stream, count)) {
        // The entries the header counts cannot all be written into the
        // room left: the text would overflow, so none is fetched.
        stream->state |= VStream_NS::stateOverflow;
        QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, what);
        return ret;
    }
    // The product is formed in 64 bits so that a large count cannot wrap to a small buffer. A
    // total above 32 bits could not be passed as `length` and is answered like a failed
    // allocation, with -3.
    const uint64_t bytes = uint64_t{count} * entrySize;
    auto entries = bytes <= UINT32_MAX ? zeroed(bytes) : nullptr;
    if (!entries) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       version == 0 ? "pDeadDriveLog = new FSA_DEAD_DRIVE_LOG_ENTRY[logHeader.entryCount]"
                                    : "pDeadDriveLog = new FSA_DEAD_DRIVE_LOG_ENTRY2[logHeader.entryCount]");
        return ret;
    }
    uint32_t listed = 0;
    // With no entries the second call is skipped and `listed` stays 0, which still gives a
    // complete, empty element.
    if (count > 0) {
        // Going in, `length` is the size of the entry buffer; coming back, it limits how many
        // whole entries are listed. With entries of N bytes, an answer of 3 * N - 1 bytes lists 2.
        length = static_cast<uint32_t>(bytes);
        status = FsaGetDeadDriveLog2(m_hAdapter, header, entries.get(), &length);
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetDeadDriveLog()", status);
            // Part of the opening tag is already in the stream at this point, so a failed fetch
            // discards it rather than leave a broken element for the caller.
            stream->Discard();
            return ret;
        }
        // Only the entries the adapter answered whole are written.
        listed = std::min(count, std::min<uint32_t>(length, static_cast<uint32_t>(bytes)) / entrySize);
    }
    const Bytes in(entries.get(), bytes);
    QorLogText::put(*stream, ">\n");
    // The offset is worked out once from the present time and used for every entry, whatever date
    // the entry bears. Version 0 entries are written with their times as recorded, even when local
    // time is asked for.
    const long offset = version == 1 && localTime ? localOffset(now) : 0;
    // Stops at the first overflow, since further lines could not add to a text that has already
    // run out of room.
    for (uint32_t k = 0; k < listed && !stream->isOverflowed(); ++k) {
        const size_t e = static_cast<size_t>(k) * entrySize;
        std::string line = "    <deadDriveEntry";
        if (version == 0) {
            // The reason code holds four bytes. For 0x04031100 the major code is 4, and the lower
            // bytes are written as sense key 3, ASC 17 and ASCQ 0.
            const uint32_t reason = in.le32(e + 36);
            const uint32_t major = reason >> 24;
            const std::string serial = field(in, e + 12, 8);
            // Cuts NULs at the end only, unlike upToNul(). A NUL between characters stays and is
            // turned into a question mark by printable(), so "AB", NUL, "C" is written as "AB?C".
            const size_t last = serial.find_last_not_of('\0');
            line += attribute("adapterID", adapterID) + attribute("channelID", in.u8(e + 2)) +
                    attribute("deviceID", in.u8(e + 1)) + attribute("entryType", in.u8(e + 3)) +
                    timeAttributes(in, e + 5, e + 10, false, 0) +
                    attribute("serialNumber",
                              text(printable(last == std::string::npos ? "" : serial.substr(0, last + 1)))) +
                    attribute("vendorProductID", text(printable(field(in, e + 20, 16)))) +
                    attribute("failureReasonCode", uint64_t{reason}) + attribute("majorReasonCode", uint64_t{major});
            // The lower three bytes are split into sense values for these major codes alone. For
            // the others the full failureReasonCode above still carries them.
            if (major == 1 || major == 4 || major == 6)
                line += attribute("senseKey", uint64_t{(reason >> 16) & 0xFF}) +
                        attribute("senseASC", uint64_t{(reason >> 8) & 0xFF}) +
                        attribute("senseASCQ", uint64_t{reason & 0xFF});
            line += attribute("deviceAddress", in.le64(e + 40));
            // Slot and enclosure depend on the drive being in the model now, at the channel and
            // device the entry names; otherwise both attributes are left out.
            if (placedDriveAttachment(in.u8(e + 2), in.u8(e + 1), false) != nullptr)
                line += attribute("slotNum", in.u8(e)) + attribute("enclIndex", in.u8(e + 4));
        } else {
            // Version 1 entries carry neither channel nor device, so no slot is looked up and the
            // drive is known by its vendor, serial number, product and world-wide name.
            // `localTime` also serves as the shift flag: when it is false the recorded time values
            // are written unchanged.
            line += attribute("vendorID", text(trimmed(field(in, e + 36, 8)))) +
                    timeAttributes(in, e + 1, e + 6, localTime, offset) +
                    attribute("serialNumber", text(trimmed(field(in, e + 8, 20)))) +
                    attribute("productID", text(upToNul(field(in, e + 44, 8)))) + attribute("wwn", wwnText(in, e + 28)) +
                    attribute("failureReasonCode", uint64_t{in.le32(e + 52)});
        }
        QorLogText::put(*stream, line + "/>\n");
    }
    QorLogText::put(*stream, "</ControllerLog>\n");
    // `what` names the entry version, so the message tells which layout was being written.
    QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, what);
    return ret;
}
