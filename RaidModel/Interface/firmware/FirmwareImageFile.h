// A firmware image file, read whole before anything of it is flashed.
//
// Every image reader of the back end (drive firmware, enclosure and
// expander firmware, SEEPROM and NVRAM images) goes through this one: the
// file is opened through the kernel seam, its size is the size of the
// regular file it is, and the image is every one of those bytes. A read
// that ends early (a file that shrank while it was read, a failing disk)
// is no image: nothing of it may reach a device.
#pragma once

#include <cstdint>

class FirmwareImageFile {
public:
    enum class Outcome {
        Opened,
        NotOpened,
        // No regular file: a pipe, a folder or a device gives no size.
        NotSized,
    };

    // Opens the file at `path` (a path as the caller gave it) for reading.
    explicit FirmwareImageFile(const char* path);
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
