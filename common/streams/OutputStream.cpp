/*
 * Hands bytes to stdio, either to a file the object owns or to standard output. Both file
 * constructors go through Open and the destructor through Close, so a null m_file is the one sign
 * that no file is open. Text sent with the operator reaches whichever Accept the object overrides.
 */
#include "common/streams/OutputStream.h"

#include "common/streams/ProgramFileWriting.h"
#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace Common {

OutputStream& OutputStream::operator<<(const char* text)
{
    if (text != nullptr) {
        const unsigned long length = std::strlen(text);
        Accept(text, length);
    }
    return *this;
}

OutputStreamToFile::OutputStreamToFile(const char* path, const bool& append)
{
    Open(path, append);
}

OutputStreamToFile::OutputStreamToFile(const bool& append)
{
    Open((moduleName() + ".log").c_str(), append);
}

OutputStreamToFile::~OutputStreamToFile()
{
    Close();
}

void OutputStreamToFile::Open(const char* path, const bool& append)
{
    // Done before the path is looked at, so that an empty name or a failed open leaves no file
    // open instead of the former one.
    Close();
    if (path == nullptr || *path == '\0')
        return;
    int error = 0;
    const int fd = openProgramFileForWriting(path, append ? Writing::Appended : Writing::FromStart, error, 0600);
    if (fd < 0)
        return;
    m_file = Platform::descriptorStream(fd, append ? "ab" : "wb");
    // No stream took over the descriptor, so it is closed here or it would leak.
    if (m_file == nullptr)
        Platform::current().close(fd);
}

int OutputStreamToFile::reopenForReading() const
{
    if (m_file == nullptr) {
        errno = EBADF;
        return -1;
    }
    return Platform::current().reopen(Platform::streamDescriptor(m_file), O_RDONLY | O_CLOEXEC);
}

void OutputStreamToFile::Close()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void OutputStreamToFile::Accept(const char* data, const unsigned long& length)
{
    if (m_file == nullptr || data == nullptr || length == 0)
        return;
    std::fwrite(data, 1, length, m_file);
    std::fflush(m_file);
}

void OutputStreamToConsole::Accept(const char* data, const unsigned long& length)
{
    // With length 5 and the bytes "ab", zero, "cd", two bytes are printed.
    if (data != nullptr)
        std::fwrite(data, 1, strnlen(data, length), stdout);
    std::fflush(stdout);
}

} // namespace Common
