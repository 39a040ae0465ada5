/*
 * Prints one line that joins the shown form of a path with the text of its errno.
 */
#include "frontend/files/UnwrittenFile.h"

#include "common/streams/NamedFile.h"
#include "platform/ShownPath.h"

#include <cstdio>

void sayNotWrittenWhole(const std::string& path, int error)
{
    std::printf("The file %s could not be written whole: %s.\n", Platform::shownPath(path).c_str(),
                Common::writtenFileErrorText(error).c_str());
}
