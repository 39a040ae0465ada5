// Controller flash images split into parts, from outside: any bytes as the
// part files fw01.ufi, fw02.ufi, ... of one image, read part by part and
// checked into the image buffer on a simulated adapter.
#include "fsaapi/flash/FsaFlash.h"
#include "fuzz/FuzzFsaAdapter.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned MostParts = 4;

std::string partPath(unsigned part)
{
    char name[32];
    std::snprintf(name, sizeof name, "/tmp/fw%02u.ufi", part);
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<unsigned char> buffer(FSA_UFI_MAX_IMAGE_SIZE);
    FuzzInput input(data, size);
    FuzzFsaAdapter adapter;
    Sim::Kernel& kernel = fuzzKernel();
    // The first byte: how many part files there are (2 to MostParts + 1);
    // each but the last takes as many bytes as the 16-bit count before it,
    // the last the rest. The parts of an earlier input are removed first.
    const unsigned parts = 2 + input.u8() % MostParts;
    for (unsigned part = 1; part <= MostParts + 1; ++part)
        kernel.removePath(partPath(part));
    for (unsigned part = 1; part <= parts; ++part) {
        const std::vector<uint8_t> bytes = part < parts ? input.bytes(input.u16()) : input.bytes(size);
        kernel.addFile(partPath(part), std::string(bytes.begin(), bytes.end()));
    }
    FsaCreateUFIfromFile(adapter.handle(), Platform::path(partPath(1)).c_str(), buffer.data());
    return 0;
}
