/*
 * Reads two SMART documents of one controller, SATA first and SAS second, and prints each under
 * its own heading. loadArguments has to run before execute, since it stores the controller number
 * and the table choice that execute uses. Both reads go through printDocument, which takes the
 * library method as a pointer, shares one heap buffer between them and leaves each result in the
 * global returnCodes.
 */
#include "frontend/commands/logs/GetSmartStats.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/printers/XmlTablePrinter.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* Word = "GETSMARTSTATS";

using Fetch = Ret (NexlorPlugin::*)(const Addr&, char*, unsigned long&);

// One document: fetched into `buffer` (cleared first), its result kept,
// printed as a table or as it came.
void printDocument(NexlorPlugin* library, const Addr& address, Fetch fetch, char* buffer, bool tabular)
{
    // Clearing keeps the SATA text from appearing again under the SAS heading when the second
    // fetch writes nothing.
    std::memset(buffer, 0, GetSmartStats::DocumentSize + 1);
    // Passed by reference, so it is set back to the full room before each fetch; the extra byte of
    // the buffer is not offered.
    unsigned long length = GetSmartStats::DocumentSize;
    returnCodes = (library->*fetch)(address, buffer, length);
    // Whatever length comes back, the text ends inside the buffer.
    const std::string document(buffer, strnlen(buffer, GetSmartStats::DocumentSize));
    if (tabular) {
        printXML(document.c_str(), stdout);
    } else {
        std::fputs(document.c_str(), stdout);
        std::fputs("\n", stdout);
    }
}

} // namespace

int GetSmartStats::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetSmartStats::menuEntry()
{
    printMenuLine(Word, "gets the SMART statistics");
}

void GetSmartStats::displayHelp()
{
    std::fputs(" Usage GETSMARTSTATS <Controller#> [tabular] [nologs]\n"
               " Example: GETSMARTSTATS 1 tabular \n",
               stdout);
    printHelpSeparator();
    std::fputs("\n"
               " Obtains SMART statistics of all the hard drives attached to the controller.\n"
               " tabular : Displays the specified log in tabular (vs XML) format.\n",
               stdout);
}

int GetSmartStats::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    tabular = false;
    if (argc < 3 || argc > 4)
        return 3;
    const int found = parseControllerNumber(argv[2], adapterNumber, library);
    if (found != 0)
        return found;
    // argv[3] is read only when it exists. Another fourth word is accepted and leaves the output
    // as XML.
    tabular = argc == 4 && sameWord(argv[3], "tabular");
    debugArgumentsValid(Word);
    return 0;
}

int GetSmartStats::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    unsigned long count = 0;
    // The count itself is not used; a failing call ends the command before the controller is
    // looked up.
    if (library == nullptr || library->getControllerCount(count).GetReturnCode() != 0)
        return 1;
    if (Frontend::controllerAt(library, adapterNumber) == nullptr)
        return 6;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    std::unique_ptr<char[]> buffer(new char[DocumentSize + 1]);
    std::fputs("\nSMART STATS FOR SATA:\n---------------------\n\n", stdout);
    printDocument(library, address, &NexlorPlugin::getSmartStats, buffer.get(), tabular);
    // Copied now because the SAS read overwrites returnCodes.
    const Ret sata = returnCodes;
    std::fputs("\nSMART STATS FOR SAS:\n--------------------\n\n", stdout);
    printDocument(library, address, &NexlorPlugin::getSASSmartStats, buffer.get(), tabular);
    // A failed SATA read stays the outcome when the SAS one succeeds.
    if (sata.GetReturnCode() != 0)
        returnCodes = sata;
    return 5;
}
