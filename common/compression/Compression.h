// Adler-32 checksums, raw deflate and inflate between streams, and zip
// archives built in memory or read from disk, over zlib and minizip.
#pragma once

#include "common/streams/InputStream.h"
#include "common/containers/List.h"
#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"
#include "common/compression/ZipInMemoryFile.h"

#include <string>

namespace Common {
namespace Compression {

// Adler-32 of the bytes, started from 1 (so no bytes give 1).
unsigned int GenerateChecksum(unsigned char* data, unsigned int length);
// Adler-32 of the whole file; 0 when it cannot be opened.
unsigned int GenerateChecksum(const char* path);

// Compresses everything the input yields into the output (zlib stream,
// default level). True on success.
bool deflate(shared_ptr<InputStream> in, shared_ptr<OutputStream> out);
// Decompresses the input into one output write, at most 8 MiB. True on
// success; nothing is written otherwise.
bool inflate(shared_ptr<InputStream> in, shared_ptr<OutputStream> out);

// Archive handles are minizip's; null means no archive.

// A new archive in the in-memory file (earlier contents discarded).
void* ZipOpen(_ZipInMemoryFile& file);
// A new archive file on disk (made, or emptied), through the kernel seam.
void* ZipOpen(const char* path);
// Adds one deflated member stamped with the local time of *time (now when
// time is null). Nothing for a null handle.
void ZipWrite(void* zip, const char* name, const long* time, const _ZipDataStream& data);
// Writes the central directory and closes the archive.
void ZipClose(void* zip);

// An archive to read; null when it cannot be opened.
void* UnZipOpen(_ZipInMemoryFile& file);
// An archive file on disk, read through the kernel seam; null for one that
// is no regular file (a FIFO is not waited on).
void* UnZipOpen(const char* path);
// True when the member (exact, case-sensitive name) is present; `size`
// then holds its uncompressed size. False for a null handle.
bool UnZipTell(void* unzip, const char* name, unsigned long* size);
// Reads up to data.length bytes of the member into data; nothing when the
// member is absent.
void UnZipRead(void* unzip, const char* name, const _ZipDataStream& data);
// The member names in archive order (each cut to 1023 characters); the
// minizip status that ended the walk (UNZ_END_OF_LIST_OF_FILE after the
// last member).
int UnZipListFiles(void* unzip, Common::list<std::string>& names);
void UnZipClose(void* unzip);

} // namespace Compression
} // namespace Common
