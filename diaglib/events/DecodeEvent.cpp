// One controller event record into its five texts.
#include "diaglib/events/EventDecoding.h"

#include "common/text/ByteOrder.h"
#include "common/text/Conversion.h"
#include "diaglib/events/EventParameterRows.h"
#include "diaglib/events/EventTextTables.h"

#include <cstdio>

namespace KVXSDL_PRIVATE {

namespace {

constexpr uint32_t SecondsPerDay = 86400;
constexpr uint16_t SerialOutputClass = 0x0B;
// The detail key of a logical drive's state change: class 5, subclass 0,
// detail code 0.
constexpr unsigned long long LogicalDriveStateChangeKey = 0x05000000;

// The time stamp of a record: year-month-day hours:minutes:seconds; empty
// when the record has no time of day. The date is shown as it stands.
std::string eventTimestamp(uint32_t date, uint32_t time)
{
    if (time >= SecondsPerDay)
        return std::string();
    char text[48];
    std::snprintf(text, sizeof text, "%u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(date >> 16),
                  static_cast<unsigned>((date >> 8) & 0xFF), static_cast<unsigned>(date & 0xFF),
                  static_cast<unsigned>(time / 3600), static_cast<unsigned>(time % 3600 / 60),
                  static_cast<unsigned>(time % 60));
    return text;
}

// The firmware forms the key in 32 bits (only the low byte of the class
// takes part) and widens it as a signed number, so a class byte of 0x80 or
// more gives a key with the upper half set, which no row has.
unsigned long long detailKey(uint16_t eventClass, uint16_t eventSubclass, uint16_t eventDetail)
{
    const uint32_t key = (static_cast<uint32_t>(eventClass) << 24) | (static_cast<uint32_t>(eventSubclass) << 16) |
                         eventDetail;
    return static_cast<unsigned long long>(static_cast<long long>(static_cast<int32_t>(key)));
}

std::string parameterValue(const EventParameterItem& item, const uint32_t (&data)[5])
{
    const std::size_t at = static_cast<std::size_t>(item.parameter);
    const uint32_t x = data[at];
    switch (item.form) {
    case EventParameterForm::Text:
        return std::string();
    case EventParameterForm::Hex2:
        return Conversion::hexToString<unsigned char>(static_cast<unsigned char>(x));
    case EventParameterForm::Hex2High:
        return Conversion::hexToString<unsigned char>(static_cast<unsigned char>(x >> 8));
    case EventParameterForm::Hex4:
        return Conversion::hexToString<unsigned short>(static_cast<unsigned short>(x));
    case EventParameterForm::Hex8:
        return Conversion::hexToString<unsigned int>(x);
    case EventParameterForm::Hex8LowNibble:
        return Conversion::hexToString<int>(static_cast<int>(x & 0x0F));
    case EventParameterForm::Hex8LowBytePlusOne:
        return Conversion::hexToString<int>(static_cast<int>((x & 0xFF) + 1));
    case EventParameterForm::Hex8Address:
        return Conversion::hexToString<unsigned int>(x) + ":" +
               Conversion::hexToString<unsigned int>(at + 1 < 5 ? data[at + 1] : 0);
    case EventParameterForm::Flag:
        return (x & 1) ? "1" : "0";
    case EventParameterForm::DecimalPlusNine:
        return std::to_string(static_cast<uint32_t>(x + 9u));
    case EventParameterForm::Hex2LogicalDriveState:
        return Conversion::hexToString<unsigned char>(static_cast<unsigned char>(x)) + "): " +
               DecodeLDStatus(static_cast<unsigned char>(x));
    case EventParameterForm::Hex2SpareState:
        return Conversion::hexToString<unsigned char>(static_cast<unsigned char>(x)) + "): " +
               DecodeSpareStatus(static_cast<unsigned char>(x));
    }
    return std::string();
}

// The row's items joined by ". ", with a final "." where the row has one.
std::string detailText(const EventParameterRow& row, const uint32_t (&data)[5])
{
    std::string text;
    for (std::size_t i = 0; i < row.itemCount && i < MaxEventParameterItems; ++i) {
        if (i != 0)
            text += ". ";
        text += row.items[i].label;
        text += parameterValue(row.items[i], data);
    }
    if (row.finalStop)
        text += ".";
    return text;
}

template <typename Table, typename Key>
void lookUp(Table& table, const Key& key, std::string& text)
{
    const auto found = table.find(key);
    if (found != table.end())
        text = found->second;
}

} // namespace

void DecodeEvent(const velkor_event_log& record, std::string& timestamp, std::string& classText,
                 std::string& subclassText, std::string& summary, std::string& detail)
{
    const uint16_t eventClass = ConvertBigEndianToValue<uint16_t>(record.eventClass);
    const uint16_t eventSubclass = ConvertBigEndianToValue<uint16_t>(record.eventSubclass);
    const uint16_t eventDetail = ConvertBigEndianToValue<uint16_t>(record.eventDetail);
    const uint32_t data[5] = {ConvertBigEndianToValue<uint32_t>(record.data1),
                              ConvertBigEndianToValue<uint32_t>(record.data2),
                              ConvertBigEndianToValue<uint32_t>(record.data3),
                              ConvertBigEndianToValue<uint32_t>(record.data4),
                              ConvertBigEndianToValue<uint32_t>(record.data5)};
    const uint32_t date = ConvertBigEndianToValue<uint32_t>(record.date);
    const uint32_t time = ConvertBigEndianToValue<uint32_t>(record.time);

    timestamp = eventTimestamp(date, time);
    classText.clear();
    subclassText.clear();
    summary.clear();
    detail.clear();

    const unsigned long long key = detailKey(eventClass, eventSubclass, eventDetail);
    lookUp(eventClassStrings, eventClass, classText);
    lookUp(eventSubClassStrings, (static_cast<uint32_t>(eventClass) << 16) | eventSubclass, subclassText);
    lookUp(eventDetailStrings, key, summary);

    if (key == LogicalDriveStateChangeKey)
        detail = detailText(LogicalDriveStateChangeRow(), data);
    if (const EventParameterRow* row = FindEventParameterRow(eventClass, eventSubclass))
        detail = detailText(*row, data);
    if (eventClass == SerialOutputClass)
        detail = "Data 1: " + Conversion::hexToString<unsigned int>(data[0]) + ".";
}

} // namespace KVXSDL_PRIVATE
