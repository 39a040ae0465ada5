// Archives and compressed streams from outside: any bytes as a zip archive
// (members listed and read within their stated sizes) and as a deflate
// stream to inflate.
#include "common/Compression.h"
#include "common/InputStream.h"
#include "common/OutputStreamToBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned long MemberLimit = 1 << 20;

std::string archivePath()
{
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/veldran-fuzz-zip-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        path = name;
    }
    return path;
}

void readArchive(const uint8_t* data, size_t size)
{
    const std::string path = archivePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    void* archive = Common::Compression::UnZipOpen(path.c_str());
    if (archive == nullptr)
        return;
    Common::list<std::string> names;
    Common::Compression::UnZipListFiles(archive, names);
    for (const std::string& name : names) {
        unsigned long length = 0;
        if (!Common::Compression::UnZipTell(archive, name.c_str(), &length))
            continue;
        std::vector<unsigned char> member(std::min(length, MemberLimit));
        Common::Compression::UnZipRead(archive, name.c_str(),
                                       Common::Compression::_ZipDataStream(member.data(), member.size()));
    }
    Common::Compression::UnZipClose(archive);
}

void inflateStream(const uint8_t* data, size_t size)
{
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
