// Enclosure firmware packages from outside: any bytes as a package of one
// file or of several chunk files (pkg1.tfi, pkg2.tfi, ...), read and
// checked, then every header field and every image the directory names
// taken out of it.
#include "RaidLib/commands/TfiReader.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SimulatedKernel.h"
#include "platform/Kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned MostFiles = 4;

// A volatile sink, so that reading the bytes cannot be optimized away.
volatile unsigned g_sum = 0;

void touch(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        g_sum = g_sum + static_cast<unsigned char>(text[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    Sim::Kernel& kernel = fuzzKernel();
    // The first byte: how many files the package is given as; each but the
    // last takes as many bytes as the 16-bit count before it, the last the
    // rest. Files of an earlier input are removed first.
    const unsigned files = 1 + input.u8() % MostFiles;
    for (unsigned k = 1; k <= MostFiles; ++k)
        kernel.removePath("/tmp/pkg" + std::to_string(k) + ".tfi");
    for (unsigned k = 1; k <= files; ++k) {
        const std::vector<uint8_t> bytes = k < files ? input.bytes(input.u16()) : input.bytes(size);
        kernel.addFile("/tmp/pkg" + std::to_string(k) + ".tfi", std::string(bytes.begin(), bytes.end()));
    }
    const TfiReader package(Platform::path("/tmp/pkg1.tfi").c_str());
    touch(package.getHeaderSignature(), 72);
    touch(package.getVendorID(), 8);
    touch(package.getDeviceID(), 16);
    touch(package.getDeviceVersion(), 8);
    touch(package.getMinDeviceVersionToUpgradeFrom(), 8);
    g_sum = g_sum + package.getHeaderBuild() + package.getHeaderChunkNum() + package.getHeaderRevision() +
            package.getDirectoryHeaderRevision() + package.getTfiDirectory()[0];
    if (!package.isChecksumValid()) {
        if (package.getImage() != nullptr)
            std::abort();
        return 0;
    }
    for (int i = 0; i < static_cast<int>(TfiReader::MaxImages) + 1; ++i) {
        if (const unsigned char* bytes = package.getImage(i))
            touch(reinterpret_cast<const char*>(bytes), package.getImageLength(i));
        g_sum = g_sum + package.getImageRevision(i) + package.getImageRule(i);
        if (package.getImageIndex(package.getImageType(i)) == TfiReader::NoImage && i < 32 &&
            static_cast<uint32_t>(i) < package.getImageCount())
            std::abort();
    }
    return 0;
}
