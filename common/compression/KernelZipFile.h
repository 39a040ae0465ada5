// minizip's file functions over descriptors of the kernel seam, so that an
// archive named by its path is opened, read, written and closed through
// Platform::current() as every other file of the program is.
#pragma once

#include <minizip/ioapi.h>

namespace Common {
namespace Compression {

// The table for zipOpen2_64 and unzOpen2_64 (minizip copies it). The name
// handed to minizip is the archive's full path. Read opens take a regular
// file only: anything else (a FIFO that would wait for a writer, a folder,
// a device) does not open. Create opens make or empty the file with mode
// 0666 before the umask, as fopen's "wb" does.
zlib_filefunc64_def* kernelZipFile();

} // namespace Compression
} // namespace Common
