// Readers of the SCSI log pages and defect-list headers the SAS drive health
// report takes its values from. Every reader gets the bytes the drive
// answered and their count: a page length or parameter length the drive
// states is followed only as far as those bytes reach.
//
// Log page layout: byte 0 the page code, bytes 2-3 the length n of what
// follows byte 3 (big-endian); parameters from byte 4, each a two-byte code,
// a control byte, a length byte l and l value bytes (big-endian values).
#pragma once

#include <cstddef>

// The log pages the report reads when a drive lists them.
struct SasLogPageSupport {
    bool supportWriteErrCountLogPage = false;     // 0x02
    bool supportReadErrCountLogPage = false;      // 0x03
    bool supportTempLogPage = false;              // 0x0D
    bool supportInfoExceptionLogPage = false;     // 0x2F
    bool supportSeagateCacheInfoLogPage = false;  // 0x37
};

// Sets the flag of every page the supported-pages list (page 0x00) names.
void getSupportedLogSensePages(const unsigned char* page, size_t length, SasLogPageSupport& support);
// Parameter 0x0000: its first two value bytes are the ASC and ASCQ.
void processSCSIInfoExceptionLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& asc,
                                     unsigned char& ascq);
// Parameters 0x0000 (current) and 0x0001 (trip), six bytes each, the
// temperature in the second value byte.
void processSCSITempLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& current,
                            unsigned char& trip);
// Parameter 0x0006 (total uncorrected errors) of the read or write error
// counter page; one longer than 8 bytes is not taken.
void processSCSIReadWriteErrorCounterLogPage(const unsigned char* page, size_t length, bool& found,
                                             unsigned long long& value);
// The first five parameters of the cache statistics page, whatever their
// codes, into values[0..4].
void processSCSISeagateCacheInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                        unsigned long long* values);
// Parameters 0x0000 (power-on minutes, stored as whole hours) and 0x0008
// (minutes to the next internal SMART test) of the factory page, in page
// order into values[0..1].
void processSCSISeagateFactoryInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                          unsigned long long* values);
// The grown-defect list header of READ DEFECT DATA (12) (list length a u32
// at bytes 4-7) and (10) (a u16 at bytes 2-3): its format (byte 1 & 7) and
// the number of entries (4 bytes each in format 0, 8 in formats 3 to 5).
// False for another format or a header cut short.
bool processReadDefectData12(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count);
bool processReadDefectData10(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count);
