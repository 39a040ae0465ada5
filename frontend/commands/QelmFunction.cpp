/*
 * Supplies the behaviour a command has until it overrides it, and the menu and debug helpers that
 * commands share. The defaults decline: hasName matches no word, loadArguments returns 3 and
 * execute returns 4. Menu visibility goes from the stored menuRule through ruleHides, which reads
 * controllerType and controllerMode when called, so both must be set before the menu is built.
 */
#include "frontend/commands/QelmFunction.h"

#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

bool ruleHides(MenuRule rule)
{
    const bool type1 = controllerType == 1;
    const bool type2 = controllerType == 2;
    const bool mode3 = controllerMode == 3;
    switch (rule) {
    case MenuRule::Shown: return false;
    case MenuRule::Hidden: return true;
    case MenuRule::Type1OrMode3: return type1 || mode3;
    case MenuRule::Type1AndMode3: return type1 && mode3;
    case MenuRule::Type2: return type2;
    case MenuRule::Type2OrMode3: return type2 || mode3;
    case MenuRule::Type2AndMode3: return type2 && mode3;
    case MenuRule::Mode3: return mode3;
    }
    // A value outside the enumerators would reach this line and count as shown.
    return false;
}

int QelmFunction::loadArguments(char**, int, NexlorPlugin*)
{
    return 3;
}

int QelmFunction::loadAdapterNumberArgs(char**, int)
{
    return 4;
}

int QelmFunction::getAdapterNumber()
{
    return adapterNumber;
}

int QelmFunction::execute(NexlorPlugin*)
{
    return 4;
}

int QelmFunction::hasName(const char*)
{
    return 0;
}

void QelmFunction::menuEntry()
{
}

void QelmFunction::displayHelp()
{
}

int QelmFunction::isHidden()
{
    return ruleHides(menuRule) ? 1 : 0;
}

int bearsWord(const char* word, const char* commandWord)
{
    return sameWord(word, commandWord) ? 1 : 0;
}

void debugArgumentsValid(const char* commandWord)
{
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "%s: arguments valid\n", commandWord);
}

void debugExecuting(const char* commandWord)
{
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "%s: EXECUTING\n", commandWord);
}

void printMenuLine(const char* commandWord, const char* description, int field)
{
    // The field width pads but does not cut, so a longer word pushes the bar to the right.
    std::fprintf(stdout, " %-*s| %s\n", field, commandWord, description);
}
