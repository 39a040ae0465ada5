// The answers of SAS expanders to Serial Management Protocol requests as
// text on CONFIGOUT: hexadecimal dumps of a whole response frame (byte 0 the
// frame type) and the mapped fields of REPORT GENERAL, REPORT MANUFACTURER
// INFORMATION, DISCOVER and REPORT PHY ERROR LOG, read big-endian at their
// offsets. A frame too short for the fields of its function prints its dump
// only.
#pragma once

#include "common/records/SmpResponseLayouts.h"

#include <cstdint>

class Buffer;

// "RAW DATA:" with its header and rows of 16 bytes with offsets; `bare`:
// the bytes alone, one "%02x " after the other.
void printSMPRawData(const Buffer& frame, bool bare);
// The dump with a column of the printable characters of each row.
void printSMPRawDataWithAscii(const Buffer& frame);

// The printer of the function; any other function its raw dump.
void printSMPResponse(uint8_t function, const Buffer& frame, bool withCharacters, bool rawOnly);
void printSMPReportGeneralResponse(const Buffer& frame, bool withCharacters, bool rawOnly);
void printSMPReportManufacturerResponse(const Buffer& frame, bool withCharacters);
void printSMPDiscoverFunctionResponse(const Buffer& frame, bool withCharacters, bool rawOnly);
void printSMPPhyErrorLogResponse(const Buffer& frame, bool withCharacters, bool rawOnly);

// True when the function result (byte 2) is success; otherwise the reason
// is printed on standard output.
bool validateSMPResponse(const Buffer& frame);

// The bytes each mapped part reads: a frame shorter prints its dump only.
constexpr unsigned long ReportGeneralMappedBytes = StructureLayouts::SmpReportGeneralLayout::ReadBytes;
constexpr unsigned long ReportManufacturerMappedBytes = StructureLayouts::SmpReportManufacturerLayout::ReadBytes;
constexpr unsigned long DiscoverMappedBytes = StructureLayouts::SmpDiscoverLayout::ReadBytes;
constexpr unsigned long PhyErrorLogMappedBytes = StructureLayouts::SmpReportPhyErrorLogLayout::ReadBytes;
