// Readers of the SCSI log pages and defect-list headers the SAS drive health
// report takes its values from. Every reader gets the bytes the drive
// answered and their count, and reads them through the log page and defect
// list tables (common/records): a page length or parameter length the
// drive states is followed only as far as those bytes reach.
#pragma once

#include <cstddef>

// The log pages the report reads when a drive lists them.
struct SasLogPageSupport {
    bool supportWriteErrCountLogPage = false;
    bool supportReadErrCountLogPage = false;
    bool supportTempLogPage = false;
    bool supportInfoExceptionLogPage = false;
    bool supportSeagateCacheInfoLogPage = false;
};

// Sets the flag of every page the supported-pages list names.
void getSupportedLogSensePages(const unsigned char* page, size_t length, SasLogPageSupport& support);
// The informational exception parameter: its ASC and ASCQ, when its length
// holds them.
void processSCSIInfoExceptionLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& asc,
                                     unsigned char& ascq);
// The current and the trip temperature parameters, each when its length
// holds the reading (its second value byte).
void processSCSITempLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& current,
                            unsigned char& trip);
// The total uncorrected errors of the read or write error counter page;
// a parameter longer than 8 bytes is not taken.
void processSCSIReadWriteErrorCounterLogPage(const unsigned char* page, size_t length, bool& found,
                                             unsigned long long& value);
// The first five parameters of the cache statistics page, whatever their
// codes, into values[0..4].
void processSCSISeagateCacheInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                        unsigned long long* values);
// The power-on minutes (stored as whole hours) and the minutes to the next
// internal SMART test of the factory page, in page order into values[0..1].
void processSCSISeagateFactoryInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                          unsigned long long* values);
// The grown-defect list header of READ DEFECT DATA (12) and (10): its
// format and the number of entries its list length holds. False for a
// format without a known entry size or a header cut short.
bool processReadDefectData12(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count);
bool processReadDefectData10(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count);
