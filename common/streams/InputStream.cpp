/*
 * Reads by character, by line or all at once from standard input, a file or a string in memory.
 * operator<< stores the mode, a pointer to one of the static functions, and operator>> calls it,
 * which leads to the matching virtual method. Console and file share the helpers over std::FILE,
 * while the buffer stream takes what it returns off the front of its own string.
 */
#include "common/streams/InputStream.h"

#include "platform/KernelStreams.h"

#include <algorithm>
#include <cstdlib>

namespace Common {

void InputStream::readCharacter(InputStream& stream, std::string& s)
{
    stream.GetCharacter(s);
}

void InputStream::readLine(InputStream& stream, std::string& s)
{
    stream.GetLine(s);
}

void InputStream::readBuffer(InputStream& stream, std::string& s)
{
    stream.GetBuffer(s);
}

InputStream& InputStream::operator<<(ReadMode mode)
{
    // A null mode keeps the one before, so that operator>> has a function to call.
    if (mode != nullptr)
        m_mode = mode;
    return *this;
}

InputStream& InputStream::operator>>(std::string& s)
{
    m_mode(*this, s);
    return *this;
}

namespace {

// Reading shared by the console and the file streams; `file` is not null.

bool atEnd(std::FILE* file)
{
    // True only once a read has run into the end: just after the last byte it is still false, and
    // the next read finds nothing.
    return std::feof(file) != 0;
}

void characterFrom(std::FILE* file, std::string& s)
{
    s.clear();
    if (atEnd(file))
        return;
    const int c = std::fgetc(file);
    if (c != EOF)
        s.assign(1, static_cast<char>(c));
}

void lineFrom(std::FILE* file, std::string& s)
{
    if (atEnd(file))
        return;
    // Cleared before the read, so the call that first meets the end gives an empty text; later
    // calls leave s as it is.
    s.clear();
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t length = getline(&line, &capacity, file);
    if (length > 0) {
        s.assign(line, static_cast<size_t>(length));
        if (s.back() == '\n')
            s.pop_back();
        // Carriage returns go wherever they stand: "a\rb\r\n" gives "ab".
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    }
    // getline may allocate even when it fails, so the buffer is freed on both paths.
    std::free(line);
}

// The rest of the stream, read until its end (standard input may be a pipe,
// which cannot be measured by seeking).
void restFrom(std::FILE* file, std::string& s)
{
    if (atEnd(file))
        return;
    std::string rest;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        rest.append(chunk, got);
    s.swap(rest);
}

} // namespace

bool InputStreamFromConsole::isEndOfStream() const
{
    return atEnd(stdin);
}

void InputStreamFromConsole::GetCharacter(std::string& s)
{
    characterFrom(stdin, s);
}

void InputStreamFromConsole::GetLine(std::string& s)
{
    lineFrom(stdin, s);
}

void InputStreamFromConsole::GetBuffer(std::string& s)
{
    restFrom(stdin, s);
}

InputStreamFromFile::InputStreamFromFile(const char* path)
{
    if (path != nullptr)
        m_file = Platform::openStream(path, "rb");
}

InputStreamFromFile::~InputStreamFromFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool InputStreamFromFile::isEndOfStream() const
{
    return m_file == nullptr || atEnd(m_file);
}

void InputStreamFromFile::GetCharacter(std::string& s)
{
    if (m_file == nullptr)
        s.clear();
    else
        characterFrom(m_file, s);
}

void InputStreamFromFile::GetLine(std::string& s)
{
    if (m_file != nullptr)
        lineFrom(m_file, s);
}

void InputStreamFromFile::GetBuffer(std::string& s)
{
    if (m_file != nullptr)
        restFrom(m_file, s);
}

void InputStreamFromBuffer::GetCharacter(std::string& s)
{
    s = m_data.substr(0, 1);
    if (!m_data.empty())
        m_data.erase(0, 1);
}

void InputStreamFromBuffer::GetLine(std::string& s)
{
    if (m_data.empty())
        return;
    const std::string::size_type feed = m_data.find('\n');
    if (feed == std::string::npos) {
        // The whole rest is the last line; the swap puts the caller's old text in m_data, which
        // must then be cleared.
        s.swap(m_data);
        m_data.clear();
        return;
    }
    s = m_data.substr(0, feed);
    std::string::size_type consumed = feed + 1;
    // "a\n\rb" gives "a" and leaves "b"; a carriage return before the line feed stays in s.
    if (consumed < m_data.size() && m_data[consumed] == '\r')
        ++consumed;
    m_data.erase(0, consumed);
}

void InputStreamFromBuffer::GetBuffer(std::string& s)
{
    if (m_data.empty())
        return;
    s.swap(m_data);
    m_data.clear();
}

} // namespace Common
