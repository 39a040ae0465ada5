// Byte sources: they feed the compression functions and the reading of
// saved report files.
#pragma once

#include "common/streams/DataBuffer.h"

#include <cstdio>
#include <string>

namespace Common {

class InputStream {
public:
    // How operator>> reads one unit: a character, a line or the whole rest.
    using ReadMode = void (*)(InputStream&, std::string&);

    static void readCharacter(InputStream& stream, std::string& s);
    static void readLine(InputStream& stream, std::string& s);
    static void readBuffer(InputStream& stream, std::string& s);

    virtual ~InputStream() = default;

    virtual bool isOpen() const = 0;
    virtual bool isEndOfStream() const = 0;
    // The next character, or the empty text at the end of the stream.
    virtual void GetCharacter(std::string& s) = 0;
    // The next line without its line end; unchanged at the end of the stream.
    virtual void GetLine(std::string& s) = 0;
    // Everything that is left; unchanged at the end of the stream.
    virtual void GetBuffer(std::string& s) = 0;

    InputStream& operator<<(ReadMode mode);
    InputStream& operator>>(std::string& s);

private:
    ReadMode m_mode = readBuffer;
};

// Standard input.
class InputStreamFromConsole : public InputStream {
public:
    bool isOpen() const override { return true; }
    bool isEndOfStream() const override;
    void GetCharacter(std::string& s) override;
    void GetLine(std::string& s) override;
    void GetBuffer(std::string& s) override;
};

// A file opened for reading; one that did not open is at its end at once.
class InputStreamFromFile : public InputStream {
public:
    explicit InputStreamFromFile(const char* path);
    ~InputStreamFromFile() override;

    InputStreamFromFile(const InputStreamFromFile&) = delete;
    InputStreamFromFile& operator=(const InputStreamFromFile&) = delete;

    bool isOpen() const override { return m_file != nullptr; }
    bool isEndOfStream() const override;
    void GetCharacter(std::string& s) override;
    void GetLine(std::string& s) override;
    void GetBuffer(std::string& s) override;

private:
    std::FILE* m_file = nullptr;
};

// Reads from, and consumes, its collected string.
class InputStreamFromBuffer : public virtual DataBuffer, public InputStream {
public:
    InputStreamFromBuffer() = default;
    explicit InputStreamFromBuffer(const std::string& data) : DataBuffer(data) {}

    bool isOpen() const override { return true; }
    bool isEndOfStream() const override { return m_data.empty(); }
    void GetCharacter(std::string& s) override;
    // The text before the first line feed; the line feed and one carriage
    // return directly after it are consumed too.
    void GetLine(std::string& s) override;
    void GetBuffer(std::string& s) override;
};

} // namespace Common
