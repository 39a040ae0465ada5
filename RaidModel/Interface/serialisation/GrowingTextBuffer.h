#pragma once

// The text buffer the XML and CSV writers build their output in: a heap
// array that starts at 512 bytes, doubles up to 64 KiB and then grows by
// 64 KiB at a time, always NUL-terminated, and published through the
// caller's pointer (if any) each time it moves. The buffer belongs to this
// object and goes with it; one the caller's pointer already holds is taken
// over.
class GrowingTextBuffer {
public:
    explicit GrowingTextBuffer(char** outText) : buffer_(outText != nullptr ? *outText : nullptr), outText_(outText)
    {
    }
    ~GrowingTextBuffer() { delete[] buffer_; }
    GrowingTextBuffer(const GrowingTextBuffer&) = delete;
    GrowingTextBuffer& operator=(const GrowingTextBuffer&) = delete;

    void append(const char* text, unsigned long length);
    // The text unchanged; null or empty adds nothing.
    void appendText(const char* text);

    // The capacity in bytes (0 before the first append) and the length of
    // the text.
    unsigned long capacity() const { return buffSize_; }
    unsigned long length() const { return strSize_; }

private:
    char* buffer_;
    char** outText_;
    unsigned long buffSize_ = 0;
    unsigned long strSize_ = 0;
};
