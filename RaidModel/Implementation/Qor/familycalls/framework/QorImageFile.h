// An image file read whole for a framework flash operation (drive
// firmware, NVRAM), and the argument that hands it over.
//
// The bytes travel to the operation as a typed value that owns them (a
// Common::shared_ptr<std::vector<unsigned char>> under
// "ATTR_NAME_BUFFER_ADDRESS"), never as the text of an address: an
// operation reads the bytes it was given and cannot be pointed at any other
// memory. "ATTR_NAME_BUFFER_SIZE" still gives the number of image bytes in
// decimal.
#pragma once

#include "common/firmware/FirmwareImageFile.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"

#include <cstdint>
#include <vector>

class Ret;

namespace Core {
class DeviceOperation;
}

namespace QorImageFile {

using Bytes = Common::shared_ptr<std::vector<unsigned char>>;

enum class Outcome {
    Read,
    NotOpened,
    // The size cannot be found by seeking (a pipe or other stream).
    NotSized,
    NoMemory,
    // The file ended before its size: no image, nothing to send.
    ShortRead,
    // A regular file larger than the largest image asked for: unread.
    TooLarge,
};

struct Image {
    Outcome outcome = Outcome::NotOpened;
    // The file's bytes followed by one zero byte.
    Bytes bytes;
    // The number of image bytes: the whole file.
    uint32_t size = 0;
};

// Reads the whole file at `path` (a regular file, read through the kernel
// seam as every firmware image is) when it is no larger than `largest`
// bytes.
Image read(const char* path, uint64_t largest);

// The Ret of an image file refused as too large (-2 with the image-size
// parameter code), said in the error log as `what`'s.
Ret tooLarge(const char* sourceFile, int line, const char* what);

// The image argument: "ATTR_NAME_BUFFER_ADDRESS" holding the bytes and
// "ATTR_NAME_BUFFER_SIZE" the count read, both absolute.
void setArguments(Core::DeviceOperation& operation, const Image& image);

} // namespace QorImageFile
