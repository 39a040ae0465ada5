#include "common/streams/ProgramFileWriting.h"

namespace Common {

int openProgramFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode)
{
    return openNamedFileForWriting(path, writing, error, mode, nullptr, NamedFile::Links::Refused);
}

} // namespace Common
