#include "common/streams/OutputStream.h"

#include "common/text/Conversion.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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
    Close();
    if (path == nullptr)
        return;
    // Never follow a symbolic link planted where the file should be: the
    // debug and XML files may be written by root in the working directory.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path, flags, 0600);
    if (fd < 0)
        return;
    m_file = ::fdopen(fd, append ? "ab" : "wb");
    if (m_file == nullptr)
        ::close(fd);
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
    if (data != nullptr)
        std::fwrite(data, 1, strnlen(data, length), stdout);
    std::fflush(stdout);
}

} // namespace Common
