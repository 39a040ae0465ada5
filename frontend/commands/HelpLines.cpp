/*
 * Prints those help lines whose bit mask shares a bit with the requested variant.
 */
#include "frontend/commands/HelpLines.h"

#include <cstdio>

void printHelpLines(const HelpLine* lines, size_t count, unsigned variant)
{
    for (size_t i = 0; i < count; ++i)
        if ((lines[i].shown & variant) != 0)
            std::fprintf(stdout, "%s\n", lines[i].text);
}
