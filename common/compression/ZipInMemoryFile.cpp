/*
 * Plays the part of a file for minizip over a vector of bytes. The conversion operator hands out a
 * table whose opaque pointer is the object itself, and the static callbacks cast it back to reach
 * the image. The vector's size is capacity, padded with zeros, while m_length marks the bytes that
 * count; what is read or exported ends there. There is one position for the object, kept across
 * close and open, and it is either -1, before any image is made, or within [0, length].
 */
#include "common/compression/ZipInMemoryFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Common {
namespace Compression {

// The table is not copied, because its opaque pointer would lead minizip to the other object.
_ZipInMemoryFile::_ZipInMemoryFile(const _ZipInMemoryFile& other)
    : m_image(other.m_image), m_position(other.m_position), m_length(other.m_length)
{
}

_ZipInMemoryFile& _ZipInMemoryFile::operator=(const _ZipInMemoryFile& other)
{
    if (this != &other) {
        m_image = other.m_image;
        m_position = other.m_position;
        m_length = other.m_length;
        m_open = false;
        // A table pointer obtained before the assignment is dangling from here on; the next
        // conversion makes a new one.
        m_table.reset();
    }
    return *this;
}

OutputStream& _ZipInMemoryFile::Write(OutputStream& out) const
{
    if (m_length != 0)
        out.Accept(reinterpret_cast<const char*>(m_image.data()), m_length);
    return out;
}

void _ZipInMemoryFile::assign(std::string& target) const
{
    target.assign(reinterpret_cast<const char*>(m_image.data()), m_length);
}

_ZipInMemoryFile::operator zlib_filefunc_def*()
{
    if (!m_table) {
        m_table.reset(new zlib_filefunc_def());
        m_table->zopen_file = _ZIMF_open_file;
        m_table->zread_file = _ZIMF_read_file;
        m_table->zwrite_file = _ZIMF_write_file;
        m_table->ztell_file = _ZIMF_tell_file;
        m_table->zseek_file = _ZIMF_seek_file;
        m_table->zclose_file = _ZIMF_close_file;
        m_table->zerror_file = _ZIMF_error_file;
        // Ties the table to this object's address, so it is of use only while the object lives.
        m_table->opaque = this;
    }
    return m_table.get();
}

void _ZipInMemoryFile::freshImage()
{
    // One Step of zeros makes the image non-empty, which the open callback takes as the sign that
    // a file exists, while the length of 0 keeps it an empty file.
    m_image.assign(Step, 0);
    m_position = 0;
    m_length = 0;
}

voidpf _ZipInMemoryFile::_ZIMF_open_file(voidpf opaque, const char*, int mode)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr)
        return nullptr;
    // Opening to write with EXISTING keeps the present bytes and makes an image only if there is
    // none; CREATE discards them. A read open makes nothing, so it fails on an object without an
    // image.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        if (mode & ZLIB_FILEFUNC_MODE_EXISTING) {
            if (self->m_image.empty())
                self->freshImage();
        } else if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
            self->freshImage();
        }
    }
    if (self->m_image.empty())
        return nullptr;
    self->m_open = true;
    // Serves only as a non-null token. The callbacks do not read through it, since a growing write
    // may move the vector's storage.
    return self->m_image.data();
}

uLong _ZipInMemoryFile::_ZIMF_read_file(voidpf opaque, voidpf stream, void* buffer, uLong size)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr || stream == nullptr || buffer == nullptr || self->m_position < 0)
        return 0;
    const unsigned long long position = static_cast<unsigned long long>(self->m_position);
    // A read is all or nothing: at position 90 of 100, asking for 10 bytes gives 10, but asking
    // for 20 gives 0 and leaves the position alone. The first test keeps the subtraction from
    // wrapping.
    if (position > self->m_length || size > self->m_length - position)
        return 0;
    std::memcpy(buffer, self->m_image.data() + position, size);
    self->m_position += static_cast<long long>(size);
    return size;
}

uLong _ZipInMemoryFile::_ZIMF_write_file(voidpf opaque, voidpf stream, const void* buffer, uLong size)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr || stream == nullptr || buffer == nullptr || self->m_position < 0)
        return 0;
    const unsigned long long position = static_cast<unsigned long long>(self->m_position);
    const unsigned long long end = position + size;
    if (end > self->m_image.size()) {
        const unsigned long long shortfall = end - self->m_image.size();
        try {
            // Adds the whole Steps in the shortfall and one more. With capacity 4096 and an end of
            // 10000 the shortfall is 5904, so 4096 + 4096 are added, giving 12288.
            self->m_image.resize(self->m_image.size() + shortfall / Step * Step + Step, 0);
        } catch (const std::exception&) {
            return 0; // no memory: minizip sees a short write
        }
    }
    std::memcpy(self->m_image.data() + position, buffer, size);
    self->m_position = static_cast<long long>(end);
    // minizip goes back to fill in a member's header once its sizes are known; such a write inside
    // the image must not shorten it.
    if (end > self->m_length)
        self->m_length = static_cast<unsigned long>(end);
    return size;
}

long _ZipInMemoryFile::_ZIMF_tell_file(voidpf opaque, voidpf stream)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr || stream == nullptr)
        return -1;
    return static_cast<long>(self->m_position);
}

long _ZipInMemoryFile::_ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr || stream == nullptr)
        return -1;
    // Places are taken within the image only: [0, length].
    const unsigned long long length = self->m_length;
    const unsigned long long current = self->m_position < 0 ? 0 : static_cast<unsigned long long>(self->m_position);
    unsigned long long position;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        position = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        // The offset is unsigned, so this moves forward only. At position 30 of 100, 70 reaches
        // the end and 80 is refused. An unset position has nothing to count from.
        if (self->m_position < 0 || offset > length - std::min(current, length))
            return -1;
        position = current + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        if (offset > length)
            return -1;
        // The offset counts back from the end: 10 in an image of 100 gives 90.
        position = length - offset;
        break;
    default:
        return 0;
    }
    if (position > length)
        return -1;
    self->m_position = static_cast<long long>(position);
    return 0;
}

int _ZipInMemoryFile::_ZIMF_close_file(voidpf opaque, voidpf stream)
{
    auto* self = static_cast<_ZipInMemoryFile*>(opaque);
    if (self == nullptr || stream == nullptr)
        return -1;
    // Image, length and position all stay, so the finished archive can be exported or opened
    // again.
    self->m_open = false;
    return 0;
}

int _ZipInMemoryFile::_ZIMF_error_file(voidpf, voidpf)
{
    // No error state is kept; failures show in the short counts and -1 results of the other
    // callbacks.
    return 0;
}

OutputStream& operator<<(OutputStream& out, const _ZipInMemoryFile& file)
{
    return file.Write(out);
}

} // namespace Compression
} // namespace Common
