// Archives and compressed streams from outside: any bytes as a zip archive
// (members listed and read within their stated sizes) and as a deflate
// stream to inflate.
#include "common/compression/Compression.h"
#include "common/streams/InputStream.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "fuzz/ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Upper bound in bytes of one member's buffer, 1 << 20 = 1048576; the length an archive states is
// itself input, so it must not set the allocation alone.
constexpr unsigned long MemberLimit = 1 << 20;

void readArchive(const uint8_t* data, size_t size)
{
    const std::string path = ScratchFile::holding(data, size);
    void* archive = Common::Compression::UnZipOpen(path.c_str());
    // Bytes that do not open as an archive end here, before there is a handle to close.
    if (archive == nullptr)
        return;
    Common::list<std::string> names;
    Common::Compression::UnZipListFiles(archive, names);
    for (const std::string& name : names) {
        unsigned long length = 0;
        if (!Common::Compression::UnZipTell(archive, name.c_str(), &length))
            continue;
        // A stated length of 10 gives a 10-byte buffer, 5000000 gives 1048576; the stream carries
        // the buffer's size, so the read is told the room there is.
        std::vector<unsigned char> member(std::min(length, MemberLimit));
        Common::Compression::UnZipRead(archive, name.c_str(),
                                       Common::Compression::_ZipDataStream(member.data(), member.size()));
    }
    Common::Compression::UnZipClose(archive);
}

void inflateStream(const uint8_t* data, size_t size)
{
    // The pointer and size form of std::string keeps zero bytes, which compressed data may
    // contain.
    Common::shared_ptr<Common::InputStream> in(
        new Common::InputStreamFromBuffer(std::string(reinterpret_cast<const char*>(data), size)));
    Common::shared_ptr<Common::OutputStream> out(new Common::OutputStreamToBuffer());
    Common::Compression::inflate(in, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readArchive(data, size);
    inflateStream(data, size);
    return 0;
}
