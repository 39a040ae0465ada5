/*
 * Writes and reads zip archives through minizip, whose handles are passed around as void pointers.
 * An archive lives either in a _ZipInMemoryFile or in a file on disk, and the function table given
 * at opening is the only difference between the two. Writing runs from ZipOpen through one
 * ZipWrite per member to ZipClose, without which the archive has no central directory. The reading
 * functions share the handle's current member, and each of them moves it for itself before use, so
 * they can be called in any order.
 */
#include "common/compression/Compression.h"

#include "common/compression/KernelZipFile.h"

#include "platform/Kernel.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace Common {
namespace Compression {

namespace {

// minizip counts member bytes in int; larger members go in pieces.
constexpr unsigned long long MaxPiece = INT_MAX;

// Names are compared byte for byte, case included.
constexpr int CaseSensitive = 1;

} // namespace

void* ZipOpen(_ZipInMemoryFile& file)
{
    // The file converts to its function table here. That table points back at the object, so the
    // object must stay alive and in place until ZipClose.
    return zipOpen2("", APPEND_STATUS_CREATE, nullptr, file);
}

void* ZipOpen(const char* path)
{
    if (path == nullptr)
        return nullptr;
    return zipOpen2_64(path, APPEND_STATUS_CREATE, nullptr, kernelZipFile());
}

void ZipWrite(void* zip, const char* name, const long* time, const _ZipDataStream& data)
{
    if (zip == nullptr || name == nullptr)
        return;
    const std::time_t when = time != nullptr ? static_cast<std::time_t>(*time) : Platform::current().wallClock();
    std::tm local{};
    localtime_r(&when, &local);

    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    // tm counts months from 0 and years from 1900, and minizip accepts both as they are: the year
    // 2000 goes in as 100.
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year);

    if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) !=
        ZIP_OK)
        return;
    // Null data still leaves a member in the archive, with no content.
    if (data.data != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(data.data);
        for (unsigned long long done = 0; done < data.length;) {
            // A member of 3000000000 bytes goes in as 2147483647 and then 852516353 bytes.
            const unsigned long long piece = std::min(MaxPiece, data.length - done);
            if (zipWriteInFileInZip(zip, bytes + done, static_cast<unsigned>(piece)) != ZIP_OK)
                break;
            done += piece;
        }
    }
    // Reached after a failed write as well, which ends the member with the pieces accepted so far.
    zipCloseFileInZip(zip);
}

void ZipClose(void* zip)
{
    if (zip != nullptr)
        zipClose(zip, nullptr);
}

void* UnZipOpen(_ZipInMemoryFile& file)
{
    return unzOpen2("", file);
}

void* UnZipOpen(const char* path)
{
    if (path == nullptr)
        return nullptr;
    return unzOpen2_64(path, kernelZipFile());
}

bool UnZipTell(void* unzip, const char* name, unsigned long* size)
{
    if (unzip == nullptr || name == nullptr)
        return false;
    // Locating makes the member current, and the info call below describes the current member.
    // Each false return leaves *size untouched.
    if (unzLocateFile(unzip, name, CaseSensitive) != UNZ_OK)
        return false;
    unz_file_info info{};
    if (unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (size != nullptr)
        *size = info.uncompressed_size;
    return true;
}

void UnZipRead(void* unzip, const char* name, const _ZipDataStream& data)
{
    if (unzip == nullptr || name == nullptr || data.data == nullptr)
        return;
    // minizip reads only from a current member that has been opened, hence locate, open, read,
    // close in this order.
    if (unzLocateFile(unzip, name, CaseSensitive) != UNZ_OK || unzOpenCurrentFile(unzip) != UNZ_OK)
        return;
    auto* bytes = static_cast<unsigned char*>(data.data);
    for (unsigned long long done = 0; done < data.length;) {
        const unsigned long long piece = std::min(MaxPiece, data.length - done);
        const int got = unzReadCurrentFile(unzip, bytes + done, static_cast<unsigned>(piece));
        // 0 is the end of the member and a negative value an error; both just stop the loop. The
        // count is not reported, so take the size from UnZipTell beforehand.
        if (got <= 0)
            break;
        done += static_cast<unsigned long long>(got);
    }
    unzCloseCurrentFile(unzip);
}

int UnZipListFiles(void* unzip, Common::list<std::string>& names)
{
    // Cleared before the handle is checked, so a failed call leaves no names of an earlier one.
    names.clear();
    if (unzip == nullptr)
        return UNZ_PARAMERROR;
    int status = unzGoToFirstFile(unzip);
    while (status == UNZ_OK) {
        // A name of 5 characters gets its NUL at index 5, one of 2000 at index 1023.
        char name[1024];
        unz_file_info info{};
        status = unzGetCurrentFileInfo(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        if (status != UNZ_OK)
            break;
        // minizip leaves the name unterminated when it fills the buffer.
        name[std::min<unsigned long>(info.size_filename, sizeof name - 1)] = '\0';
        names.push_back(name);
        status = unzGoToNextFile(unzip);
    }
    return status;
}

void UnZipClose(void* unzip)
{
    if (unzip != nullptr)
        unzClose(unzip);
}

} // namespace Compression
} // namespace Common
