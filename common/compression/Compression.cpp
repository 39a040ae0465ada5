/*
 * Computes Adler-32 checksums and runs zlib over streams whose whole input is first read into a
 * string. Compression passes its output on in chunks as zlib fills them, so a call that fails late
 * may already have written some. Decompression decodes into one buffer and writes it only once the
 * end of the zlib stream is reached.
 */
#include "common/compression/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace Common {
namespace Compression {

unsigned int GenerateChecksum(unsigned char* data, unsigned int length)
{
    return static_cast<unsigned int>(adler32(adler32(0L, Z_NULL, 0), data, length));
}

unsigned int GenerateChecksum(const char* path)
{
    InputStreamFromFile file(path);
    if (!file.isOpen())
        return 0;
    std::string bytes;
    InputStream::readBuffer(file, bytes);
    // The _z form takes its length as size_t, so a file larger than unsigned int can count is
    // still summed in one call.
    return static_cast<unsigned int>(
        adler32_z(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

namespace {

// zlib counts its buffers in unsigned int; larger inputs go in pieces.
constexpr std::size_t MaxPiece = UINT_MAX;

} // namespace

bool deflate(shared_ptr<InputStream> in, shared_ptr<OutputStream> out)
{
    if (!in || !out)
        return false;
    std::string input;
    InputStream::readBuffer(*in, input);

    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;

    std::string chunk(65536, '\0');
    // Runs zlib once with the whole chunk free and passes on whatever it produced; a call that
    // only buffers input writes nothing.
    auto step = [&](int flush) {
        stream.next_out = reinterpret_cast<Bytef*>(&chunk[0]);
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = ::deflate(&stream, flush);
        const unsigned long produced = static_cast<unsigned long>(chunk.size() - stream.avail_out);
        if (status != Z_STREAM_ERROR && produced != 0)
            out->Accept(chunk.data(), produced);
        return status;
    };

    bool failed = false;
    std::size_t offset = 0;
    // offset moves when a piece is handed over, not when zlib has consumed it, so avail_in must be
    // checked too. Empty input skips this loop and still gets a valid stream from the Z_FINISH
    // steps.
    while (!failed && (offset < input.size() || stream.avail_in != 0)) {
        if (stream.avail_in == 0) {
            const std::size_t piece = std::min(MaxPiece, input.size() - offset);
            stream.next_in = reinterpret_cast<Bytef*>(&input[offset]);
            stream.avail_in = static_cast<uInt>(piece);
            offset += piece;
        }
        failed = step(Z_NO_FLUSH) != Z_OK;
    }

    bool finished = false;
    while (!failed && !finished) {
        // Every step has fresh room, so anything but progress is a failure.
        const int status = step(Z_FINISH);
        // Z_OK here means that more output is waiting for a fresh chunk.
        finished = status == Z_STREAM_END;
        failed = status != Z_OK && !finished;
    }

    const bool released = deflateEnd(&stream) == Z_OK;
    return finished && released;
}

bool inflate(shared_ptr<InputStream> in, shared_ptr<OutputStream> out)
{
    if (!in || !out)
        return false;
    std::string input;
    InputStream::readBuffer(*in, input);
    if (input.size() > MaxPiece)
        return false;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;

    std::string output(8388608, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(&input[0]);
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&output[0]);
    stream.avail_out = static_cast<uInt>(output.size());
    // One call must finish the stream: output that does not fit the buffer gives another status,
    // and nothing is written.
    const bool ended = ::inflate(&stream, Z_FINISH) == Z_STREAM_END;
    if (ended)
        out->Accept(output.data(), static_cast<unsigned long>(stream.total_out));

    const bool released = inflateEnd(&stream) == Z_OK;
    return ended && released;
}

} // namespace Compression
} // namespace Common
