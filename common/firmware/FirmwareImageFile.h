// A firmware image file, read whole before anything of it is flashed.
//
// Every image reader of the back end (drive firmware, enclosure and
// expander firmware, SEEPROM and NVRAM images) and of the framework's flash
// operations (controller, SEP and deferred drive images) goes through this
// one: only a regular file is opened (a FIFO, a device node or a folder is
// refused unopened, without waiting for a FIFO's writer), its size is the
// size of the regular file it is, and the image is every one of those bytes. A read
// that ends early (a file that shrank while it was read, a failing disk)
// is no image: nothing of it may reach a device. A file larger than any
// image the device can take is refused by the size of the descriptor it
// would be read from, before any of it is read.
#pragma once

#include <cstdint>

// The largest drive firmware image WRITE BUFFER can carry: it holds the
// buffer offset and the length in 24-bit fields, so no drive flashed by it
// can be sent an image above 16 MiB. (A drive flashed by ATA DOWNLOAD
// MICROCODE has the bound of that command's 16-bit block counts.)
constexpr uint64_t LargestWriteBufferImage = uint64_t(1) << 24;

// The parameter-check code (a Ret of -2 carries it in SignedReturnValue)
// of an image file refused as larger than any image its device can take.
constexpr int32_t ImageFileTooLarge = 60;

class FirmwareImageFile {
public:
    enum class Outcome {
        Opened,
        NotOpened,
        // No regular file (a pipe, a folder or a device gives no size):
        // refused unopened.
        NotSized,
        // A regular file of more than the largest image asked for: unread.
        TooLarge,
    };

    // Opens the file at `path` (a path as the caller gave it) for reading;
    // a regular file of more than `largest` bytes is refused unread.
    explicit FirmwareImageFile(const char* path, uint64_t largest = UINT64_MAX);
    ~FirmwareImageFile();
    FirmwareImageFile(const FirmwareImageFile&) = delete;
    FirmwareImageFile& operator=(const FirmwareImageFile&) = delete;

    Outcome outcome() const { return outcome_; }
    // The file's size in bytes, once opened.
    uint64_t size() const { return size_; }

    // Reads the whole file, size() bytes, into `destination`: true only
    // when every byte arrived. Read once.
    bool readAll(void* destination);

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::NotOpened;
    uint64_t size_ = 0;
    bool read_ = false;
};
