#include "frontend/commands/listing/GetXML.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/XmlTablePrinter.h"
#include "frontend/settings/Globals.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* Word = "GETXML";
// The zero-filled block handed to the library, which replaces it with the
// document.
constexpr std::size_t StartBufferSize = 2000000;

} // namespace

int GetXML::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetXML::menuEntry()
{
    printMenuLine(Word, "returns XML'ized controller info");
}

void GetXML::displayHelp()
{
    std::fputs(" Usage: GETXML [tabular] [nologs]\n Example: GETXML tabular\n", stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Displays current system configuration.\n\n"
               "    tabular: Displays the configuration in tabular (vs XML) format.\n",
               stdout);
}

int GetXML::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc > 3)
        return 3;
    tabular = argc == 3 && sameWord(argv[2], "tabular");
    debugArgumentsValid(Word);
    return 0;
}

int GetXML::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    char* document = new (std::nothrow) char[StartBufferSize]();
    if (document == nullptr)
        return 5;
    returnCodes = library->getSystemConfig(&document);
    if (returnCodes.GetReturnCode() != 0) {
        delete[] document;
        return 5;
    }
    if (tabular)
        printXML(document, nullptr);
    else
        std::fprintf(stdout, "%s\n", document);
    delete[] document;
    return 0;
}
