// Byte sinks: the debug log's outputs, the debug XML dump, report builders
// and the compression functions write through them.
#pragma once

#include <cstdio>

namespace Common {

class OutputStream {
public:
    virtual ~OutputStream() = default;

    // Takes the next `length` bytes; they need not end with a zero byte.
    virtual void Accept(const char* data, const unsigned long& length) = 0;

    // Accept of the text up to its terminating zero byte; chains.
    OutputStream& operator<<(const char* text);
};

// Writes to a file of the program's own name (a console log, a dump in
// the working directory), flushing after every write. The file is opened
// by Common::openProgramFileForWriting: a link, a folder, a device node, a
// pipe or a socket at the name is refused unopened. A file that did not
// open drops everything silently.
class OutputStreamToFile : public OutputStream {
public:
    OutputStreamToFile(const char* path, const bool& append);
    // The file named after the module with ".log", in the current directory.
    explicit OutputStreamToFile(const bool& append);
    ~OutputStreamToFile() override;

    OutputStreamToFile(const OutputStreamToFile&) = delete;
    OutputStreamToFile& operator=(const OutputStreamToFile&) = delete;

    // Appends, or empties the file first; a file made here has mode 0600.
    // Closes a file already open.
    void Open(const char* path, const bool& append);
    void Close();
    bool isOpen() const { return m_file != nullptr; }
    // The file written, opened again for reading through its descriptor
    // (never by its name again), or -1 with errno.
    int reopenForReading() const;

    void Accept(const char* data, const unsigned long& length) override;

private:
    std::FILE* m_file = nullptr;
};

// Prints text to standard output and flushes it.
class OutputStreamToConsole : public OutputStream {
public:
    // The text up to its first zero byte, never past `length`.
    void Accept(const char* data, const unsigned long& length) override;
};

} // namespace Common
