// Controller flash images from outside: any bytes as a single-part image
// file, read and checked into the image buffer on a simulated adapter.
#include "fsaapi/flash/FsaFlash.h"
#include "fuzz/FuzzFsaAdapter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<unsigned char> buffer(FSA_UFI_MAX_IMAGE_SIZE);
    FuzzFsaAdapter adapter;
    fuzzKernel().addFile("/tmp/fw01.ufi", std::string(reinterpret_cast<const char*>(data), size));
    FsaCreateUFIfromFile(adapter.handle(), Platform::path("/tmp/fw01.ufi").c_str(), buffer.data());
    return 0;
}
