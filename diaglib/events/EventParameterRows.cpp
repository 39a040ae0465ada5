// The detail texts of controller events, one row per event class and
// subclass whose parameters are written out. The rows differ where the
// firmware's records differ: under a physical drive change bits 15..8 of
// data4 are the box and 7..0 the bay, under a non-disk device and a path
// change the reverse; a path change shows the big drive number with two
// digits, the other drive events with eight; the hot-plug fan shows a
// four-digit port and ID, the hardware fan two-digit ones.
#include "diaglib/events/EventParameterRows.h"

namespace KVXSDL_PRIVATE {

namespace {

using P = EventParameter;
using F = EventParameterForm;

constexpr EventParameterRow kRows[] = {
    {0x01, 0x00, false, 6, // Hot Plug, Physical Drive Change
     {{"Physical drive number: 0x", F::Hex2, P::Data1},
      {"Configured drive flag: ", F::Flag, P::Data2},
      {"Spare drive flag: ", F::Flag, P::Data3},
      {"Big drive: 0x", F::Hex8, P::Data1},
      {"Enclosure Box: ", F::Hex2High, P::Data4},
      {"Bay: ", F::Hex2, P::Data4}}},
    {0x01, 0x01, true, 3, // Hot Plug, Power Supply
     {{"External port: ", F::Hex4, P::Data1},
      {"Power supply ID: ", F::Hex4, P::Data2},
      {"Box: ", F::Hex2, P::Data3}}},
    {0x01, 0x02, true, 4, // Hot Plug, Fan
     {{"Port: ", F::Hex4, P::Data1},
      {"ID: ", F::Hex4, P::Data2},
      {"Box: ", F::Hex2, P::Data3},
      {"Module: ", F::Hex8LowNibble, P::Data4}}},
    {0x01, 0x03, true, 3, // Hot Plug, UPS Status
     {{"External port: ", F::Hex4, P::Data1},
      {"ID: ", F::Hex4, P::Data2},
      {"Box: ", F::Hex2, P::Data3}}},
    {0x01, 0x04, true, 2, // Hot Plug, Redundant Ctlr
     {{"Controller slot: ", F::Hex4, P::Data1},
      {"Controller: ", F::DecimalPlusNine, P::Data1}}},
    {0x01, 0x05, true, 6, // Hot Plug, Non Disk
     {{"Physical drive number: 0x", F::Hex2, P::Data1},
      {"Configured drive flag: ", F::Flag, P::Data2},
      {"Spare drive flag: ", F::Flag, P::Data3},
      {"Big drive: 0x", F::Hex8, P::Data1},
      {"Bay: ", F::Hex2High, P::Data4},
      {"Box: ", F::Hex2, P::Data4}}},
    {0x01, 0x06, true, 3, // Hot Plug, Storage Box or Cabling
     {{"Expander number: ", F::Hex2, P::Data2},
      {"IO Module Number: ", F::Hex2, P::Data3},
      {"Expander Device Index: ", F::Hex4, P::Data1}}},
    {0x01, 0x07, true, 6, // Hot Plug, Path Change
     {{"Drive : 0x", F::Hex4, P::Data1},
      {"Configured drive flag: ", F::Flag, P::Data2},
      {"Spare drive flag: ", F::Flag, P::Data3},
      {"Big drive: 0x", F::Hex2, P::Data1},
      {"Bay: ", F::Hex2High, P::Data4},
      {"Box: ", F::Hex2, P::Data4}}},
    {0x02, 0x00, true, 3, // Hardware, Cables
     {{"More than one cable attached to SCSI port: ", F::Hex8LowBytePlusOne, P::Data1},
      {"ID: ", F::Hex2, P::Data2},
      {"Box: ", F::Hex2, P::Data3}}},
    {0x02, 0x01, false, 1, // Hardware, Memory
     {{"Memory module exceeded ECC error limit.", F::Text, P::Data1}}},
    {0x02, 0x02, true, 4, // Hardware, Fan
     {{"Port: ", F::Hex2, P::Data1},
      {"ID: ", F::Hex2, P::Data2},
      {"Box: ", F::Hex2, P::Data3},
      {"Module: ", F::Hex2, P::Data4}}},
    {0x02, 0x04, true, 2, // Hardware, Cache Module
     {{"Disable Code: ", F::Hex2, P::Data1},
      {"Status: ", F::Hex8, P::Data2}}},
    {0x02, 0x05, true, 3, // Hardware, SCSI Bus
     {{"Port: ", F::Hex2, P::Data1},
      {"ID: ", F::Hex2, P::Data2},
      {"Box: ", F::Hex2, P::Data3}}},
    {0x02, 0x06, true, 3, // Hardware, SAS Link
     {{"Invalid DWORD Count: ", F::Hex8, P::Data4},
      {"Disparity Error Count: ", F::Hex8, P::Data5},
      {"Expander Number: ", F::Hex2, P::Data3}}},
    {0x03, 0x03, true, 3, // Environment, AC Power
     {{"Port: ", F::Hex2, P::Data1},
      {"ID: ", F::Hex2, P::Data2},
      {"Box: ", F::Hex2, P::Data3}}},
    {0x04, 0x00, false, 7, // Physical Drive, Drive State
     {{"Physical drive number: 0x", F::Hex2, P::Data1},
      {"Failure Reason: 0x", F::Hex2, P::Data2},
      {"Configured drive flag: ", F::Flag, P::Data3},
      {"Spare drive flag: ", F::Flag, P::Data4},
      {"Big drive: 0x", F::Hex8, P::Data1},
      {"Enclosure bay: ", F::Hex2High, P::Data5},
      {"Box: ", F::Hex2, P::Data5}}},
    {0x05, 0x02, true, 3, // Logical Drive, Surface Analysis
     {{"Block count: ", F::Hex8, P::Data4},
      {"Drive No: ", F::Hex2, P::Data5},
      {"Starting Address: ", F::Hex8Address, P::Data2}}},
    {0x0C, 0x02, true, 1, // FW Errors
     {{"Lockup Code: ", F::Hex8, P::Data1}}},
};

constexpr EventParameterRow kLogicalDriveStateChange = {
    0x05, 0x00, false, 4,
    {{"State change, logical drive 0x", F::Hex4, P::Data1},
     {"Previous logical drive state (0x", F::Hex2LogicalDriveState, P::Data2},
     {"New logical drive state (0x", F::Hex2LogicalDriveState, P::Data3},
     {"Spare status (0x", F::Hex2SpareState, P::Data4}}};

} // namespace

const EventParameterRow* FindEventParameterRow(uint16_t eventClass, uint16_t eventSubclass)
{
    for (const EventParameterRow& row : kRows)
        if (row.eventClass == eventClass && row.eventSubclass == eventSubclass)
            return &row;
    return nullptr;
}

const EventParameterRow& LogicalDriveStateChangeRow()
{
    return kLogicalDriveStateChange;
}

} // namespace KVXSDL_PRIVATE
