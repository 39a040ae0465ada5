/*
 * Prints one preserved-cache record as a heading and three labelled lines through the Listing
 * writers. A null record prints nothing, not even the empty lines around it.
 */
#include "frontend/printers/PreservedCacheSection.h"

#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

void printPreservedCacheSection(const PreservedLogicalDrive* drive, int section)
{
    if (drive == nullptr)
        return;
    std::fputs("\n", stdout);
    // Standard output and CONFIGOUT are buffered separately, so each is flushed before the other
    // is written. Without this the empty lines could appear out of place when both reach the same
    // terminal.
    std::fflush(stdout);
    const unsigned shown = section < 0 ? drive->getLogicalDriveNumber() : static_cast<unsigned>(section);
    Listing::write(Listing::format("Cache Section# %u\n", shown));
    Listing::write(Listing::format("%s: %d\n", formattedLabel(1, "Logical Drive Number").c_str(),
                                   static_cast<int>(drive->getLogicalDriveNumber())));
    Listing::write(Listing::format("%s: %d\n", formattedLabel(1, "Number of Preserved Cache Pages").c_str(),
                                   static_cast<int>(drive->getPreservedPageCount())));
    Listing::write(Listing::format("%s: %d percent\n", formattedLabel(1, "Percentage of Cache Pages Preserved").c_str(),
                                   static_cast<int>(drive->getPreservedPercentage())));
    if (CONFIGOUT != nullptr)
        std::fflush(CONFIGOUT);
    std::fputs("\n", stdout);
}
