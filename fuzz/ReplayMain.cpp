// The replay driver of the fuzz targets in ordinary builds: runs the
// target once over every file named on the command line, folders taken
// file by file, so the committed corpora guard against regressions without
// libFuzzer. A crash, a sanitizer report or an abort fails the run.
//
// With --balanced first, an input that ends with allocations it did not
// give back fails too: libFuzzer runs such an input a second time under its
// leak checker, so a table the process keeps must be made before the first
// input (in the target's start-up) or dropped as its work ends.
#include "fuzz/AllocationCount.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target's start-up, run once before its first input, where it has one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void collect(const std::string& path, std::vector<std::string>& files)
{
    if (!isFolder(path)) {
        files.push_back(path);
        return;
    }
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            collect(path + "/" + name, files);
    }
    ::closedir(folder);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    const bool balanced = argc > 1 && std::string(argv[1]) == "--balanced";
    for (int i = balanced ? 2 : 1; i < argc; ++i)
        collect(argv[i], files);
    if (files.empty()) {
        std::fprintf(stderr, "no inputs\n");
        return 1;
    }
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    if (balanced && !FuzzReplay::allocationsCounted())
        std::printf("allocations are not counted in a sanitized build\n");
    unsigned unbalanced = 0;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // libFuzzer hands over a valid pointer for an empty input too.
        static const uint8_t nothing = 0;
        const FuzzReplay::AllocationCount before = FuzzReplay::allocationCount();
        LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : reinterpret_cast<const uint8_t*>(bytes.data()),
                               bytes.size());
        const FuzzReplay::AllocationCount after = FuzzReplay::allocationCount();
        const uint64_t made = after.allocations - before.allocations;
        const uint64_t given = after.releases - before.releases;
        if (balanced && made != given) {
            std::fprintf(stderr, "%s: %llu allocations, %llu releases\n", file.c_str(),
                         static_cast<unsigned long long>(made), static_cast<unsigned long long>(given));
            ++unbalanced;
        }
    }
    std::printf("%zu inputs replayed\n", files.size());
    return unbalanced == 0 ? 0 : 1;
}
