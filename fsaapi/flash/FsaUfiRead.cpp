// FsaCreateUFIfromFile: the part files of a flash image read into the
// caller's buffer. Every header field is checked before it is used, no
// read goes past the declared image size, and the image is kept for the
// flash update only once it is whole and consistent.
#include "fsaapi/flash/FsaFlash.h"

#include "common/streams/RegularFileReading.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/flash/FsaUfiFileName.h"
#include "fsaapi/flash/FsaUfiImage.h"
#include "fsaapi/flash/FsaUfiState.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr size_t READ_SIZE = 1024;

// One open part file, closed when it goes.
class PartFile {
public:
    PartFile() = default;
    ~PartFile() { close(); }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Opens a regular file at `name` for reading (anything else, such as a
    // FIFO or a device node, is refused unopened).
    bool open(const std::string& name)
    {
        close();
        int error = 0;
        fd_ = Common::openRegularFile(name, error);
        return fd_ >= 0;
    }
    void close()
    {
        if (fd_ >= 0)
            Platform::current().close(fd_);
        fd_ = -1;
    }

    // Reads up to `length` bytes, across short reads: the count read (less
    // only at the end of the file), or -1 on a read error.
    long read(void* out, size_t length)
    {
        size_t done = 0;
        while (done < length) {
            const ssize_t n = Platform::current().read(fd_, static_cast<unsigned char*>(out) + done, length - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return static_cast<long>(done);
    }
    // True when exactly `length` bytes could be read.
    bool readAll(void* out, size_t length) { return read(out, length) == static_cast<long>(length); }

private:
    int fd_ = -1;
};

bool exists(const std::string& name)
{
    struct stat info {};
    return Platform::current().stat(name, info) == 0;
}

// The assembly of one image into the caller's buffer.
class UfiAssembly {
public:
    UfiAssembly(const std::string& given, void* buffer) : given_(given), buffer_(static_cast<uint8_t*>(buffer)) {}

    FSA_STATUS run(FSAAPI_CONTEXT* context)
    {
        std::string lower, upper;
        if (!createFilename(given_, 1, false, lower) || !createFilename(given_, 1, true, upper))
            return FSA_STS_BAD_PARAMETER;
        PartFile file;
        if (!file.open(lower) && !file.open(upper))
            return FSA_STS_UFI_OPEN_FAILED;
        FSA_STATUS status = readFirstPart(file);
        uint32_t part = headerWord(UFI_PART_NUMBER);
        const uint32_t parts = headerWord(UFI_PART_COUNT);
        while (status == FSA_STS_SUCCESS && part < parts && assembled_ < state_.totalSize) {
            ++part;
            status = readLaterPart(part);
        }
        if (status != FSA_STS_SUCCESS)
            return status;
        if (part != parts || assembled_ != state_.totalSize)
            return FSA_STS_UFI_INVALID;
        if (!FsaUfiChecksumsMatch(buffer_, state_.totalSize, headerWord(UFI_CHECKSUM), state_.images,
                                  state_.imageCount))
            return FSA_STS_UFI_INVALID;
        status = checkOemVariant(context);
        if (status == FSA_STS_SUCCESS) {
            state_.buffer = buffer_;
            FsaUfiStateKeep(state_);
        }
        return status;
    }

private:
    uint32_t headerWord(size_t offset) const
    {
        return FsaByteReader(state_.header, sizeof state_.header).u32(offset);
    }
    uint32_t headerRegion() const { return UFI_PART_HEADER_SIZE + UFI_IMAGE_HEADER_SIZE * state_.imageCount; }

    FSA_STATUS readFirstPart(PartFile& file)
    {
        if (!file.readAll(state_.header, sizeof state_.header))
            return FSA_STS_UFI_READ_FAILED;
        // Every part carries the image signature, the first one too.
        if (std::memcmp(state_.header, UFI_SIGNATURE, UFI_SIGNATURE_SIZE) != 0)
            return FSA_STS_UFI_OPEN_FAILED;
        state_.build = headerWord(UFI_BUILD);
        state_.imageCount = headerWord(UFI_IMAGE_COUNT);
        state_.totalSize = headerWord(UFI_TOTAL_SIZE);
        if (state_.imageCount > UFI_MAX_IMAGES || state_.totalSize < headerRegion() ||
            state_.totalSize > FSA_UFI_MAX_IMAGE_SIZE || headerWord(UFI_PART_COUNT) == 0)
            return FSA_STS_UFI_INVALID;
        readBuffer_.resize(READ_SIZE);
        std::memcpy(buffer_, state_.header, sizeof state_.header);
        uint8_t* const imageHeaders = buffer_ + UFI_PART_HEADER_SIZE;
        const size_t imageHeadersSize = UFI_IMAGE_HEADER_SIZE * state_.imageCount;
        if (!file.readAll(imageHeaders, imageHeadersSize))
            return FSA_STS_UFI_PART_MISMATCH;
        const FsaByteReader table(imageHeaders, imageHeadersSize);
        for (uint32_t i = 0; i < state_.imageCount; ++i)
            state_.images[i] = FsaUfiImageHeaderAt(table, UFI_IMAGE_HEADER_SIZE * i);
        assembled_ = headerRegion();
        return appendData(file);
    }

    FSA_STATUS readLaterPart(uint32_t part)
    {
        std::string lower, upper;
        if (!createFilename(given_, part, false, lower) || !createFilename(given_, part, true, upper))
            return FSA_STS_BAD_PARAMETER;
        const std::string* name = &lower;
        if (!exists(lower)) {
            if (!exists(upper))
                return FSA_STS_UFI_READ_FAILED;
            name = &upper;
        }
        PartFile file;
        if (!file.open(*name))
            return FSA_STS_UFI_OPEN_FAILED;
        std::vector<uint8_t> region(headerRegion());
        if (!file.readAll(region.data(), region.size()))
            return FSA_STS_UFI_READ_FAILED;
        const FsaByteReader header(region.data(), region.size());
        if (std::memcmp(region.data(), UFI_SIGNATURE, UFI_SIGNATURE_SIZE) != 0)
            return FSA_STS_UFI_OPEN_FAILED;
        if (header.u32(UFI_BUILD) != state_.build)
            return FSA_STS_UFI_BUILD_MISMATCH;
        if (header.u32(UFI_PART_NUMBER) != part)
            return FSA_STS_UFI_PART_MISMATCH;
        return appendData(file);
    }

    // The rest of the part file, appended up to the declared size.
    FSA_STATUS appendData(PartFile& file)
    {
        for (;;) {
            const long n = file.read(readBuffer_.data(), readBuffer_.size());
            if (n < 0)
                return FSA_STS_UFI_READ_FAILED;
            if (n == 0)
                return FSA_STS_SUCCESS;
            if (static_cast<uint32_t>(n) > state_.totalSize - assembled_)
                return FSA_STS_UFI_INVALID;
            std::memcpy(buffer_ + assembled_, readBuffer_.data(), static_cast<size_t>(n));
            assembled_ += static_cast<uint32_t>(n);
        }
    }

    FSA_STATUS checkOemVariant(FSAAPI_CONTEXT* context) const
    {
        const FsaByteReader image(buffer_, state_.totalSize, FSA_STS_UFI_INVALID);
        const uint8_t* directory = locateFlashDirectory(buffer_, state_.totalSize);
        const uint32_t imageOem =
            directory == nullptr ? UFI_OEM_ANY : GetOemId(image, static_cast<size_t>(directory - buffer_), headerRegion());
        if (imageOem == UFI_OEM_ANY)
            return FSA_STS_SUCCESS;
        uint32_t adapterOem = 0;
        if (FsaGetAdapterOemId(context, &adapterOem) == FSA_STS_SUCCESS && adapterOem != imageOem)
            return FSA_STS_FLASH_WRONG_ADAPTER;
        return FSA_STS_SUCCESS;
    }

    const std::string given_;
    uint8_t* const buffer_;
    FSA_UFI_STATE state_;
    std::vector<uint8_t> readBuffer_;
    uint32_t assembled_ = 0;
};

} // namespace

FSA_STATUS FsaCreateUFIfromFile(FSA_HANDLE handle, const char* path, void* buffer)
{
    return FsaApiCall("FsaCreateUFIfromFile", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        FsaUfiStateForget();
        if (path == nullptr || buffer == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return UfiAssembly(path, buffer).run(context);
    });
}
