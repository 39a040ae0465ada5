// The in-memory file a report archive is built in: a growable byte image
// that minizip reads and writes through its file-function table.
#pragma once

#include "common/streams/OutputStream.h"

#include <minizip/ioapi.h>

#include <memory>
#include <string>
#include <vector>

namespace Common {
namespace Compression {

// The bytes of one archive member: the source to write or the destination
// to read into. A const source is only ever read (by ZipWrite).
struct _ZipDataStream {
    _ZipDataStream() = default;
    _ZipDataStream(void* bytes, unsigned long long size) : data(bytes), length(size) {}
    _ZipDataStream(const void* bytes, unsigned long long size) : data(const_cast<void*>(bytes)), length(size) {}

    void* data = nullptr;
    unsigned long long length = 0;
};

class _ZipInMemoryFile {
public:
    static constexpr unsigned long Step = 4096;

    _ZipInMemoryFile() = default;
    // A deep copy of the image, its capacity, length and position, closed
    // and without a function table.
    _ZipInMemoryFile(const _ZipInMemoryFile& other);
    _ZipInMemoryFile& operator=(const _ZipInMemoryFile& other);
    virtual ~_ZipInMemoryFile() = default;

    // One Accept of the whole image when it is not empty.
    OutputStream& Write(OutputStream& out) const;
    // `target` becomes a copy of the image.
    void assign(std::string& target) const;

    // The minizip table over this object, made on first use and kept.
    operator zlib_filefunc_def*();

    const unsigned char* data() const { return m_image.empty() ? nullptr : m_image.data(); }
    unsigned long capacity() const { return static_cast<unsigned long>(m_image.size()); }
    long long position() const { return m_position; }
    unsigned long length() const { return m_length; }
    bool isOpen() const { return m_open; }

    // The minizip callbacks; `opaque` is the object, `stream` the data
    // pointer that open returned.
    static voidpf _ZIMF_open_file(voidpf opaque, const char* filename, int mode);
    static uLong _ZIMF_read_file(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong _ZIMF_write_file(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static long _ZIMF_tell_file(voidpf opaque, voidpf stream);
    static long _ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin);
    static int _ZIMF_close_file(voidpf opaque, voidpf stream);
    static int _ZIMF_error_file(voidpf opaque, voidpf stream);

private:
    void freshImage();

    std::vector<unsigned char> m_image; // its size is the capacity
    long long m_position = -1;
    unsigned long m_length = 0;
    bool m_open = false;
    std::unique_ptr<zlib_filefunc_def> m_table;
};

// _ZipInMemoryFile::Write.
OutputStream& operator<<(OutputStream& out, const _ZipInMemoryFile& file);

} // namespace Compression
} // namespace Common
