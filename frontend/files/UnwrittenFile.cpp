#include "frontend/files/UnwrittenFile.h"

#include "platform/ShownPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void sayNotWrittenWhole(const std::string& path, int error)
{
    std::printf("The file %s could not be written whole: %s.\n", Platform::shownPath(path).c_str(),
                std::strerror(error != 0 ? error : EIO));
}
