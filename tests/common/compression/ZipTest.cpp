#include "common/compression/Compression.h"
#include "common/streams/Streams.h"

#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/common/FileFixture.h"
#include "tests/support/FullDiskKernel.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace Common::Compression;

std::string pattern(unsigned long length)
{
    std::string bytes(length, '\0');
    for (unsigned long i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 31) ^ (i >> 9));
    return bytes;
}

class ZipTest : public FileFixture {
protected:
    // Runs a shell command; its exit status.
    static int run(const std::string& command) { return std::system(command.c_str()); }
};

TEST_F(ZipTest, Adler32OfBytesAndFiles)
{
    unsigned char text[] = "Wikipedia";
    EXPECT_EQ(GenerateChecksum(text, 9), 0x11E60398u);
    EXPECT_EQ(GenerateChecksum(text, 0), 1u);

    const std::string path = file("sum.bin");
    write(path, "Wikipedia");
    EXPECT_EQ(GenerateChecksum(path.c_str()), 0x11E60398u);
    write(path, "");
    EXPECT_EQ(GenerateChecksum(path.c_str()), 1u);
    EXPECT_EQ(GenerateChecksum(file("missing").c_str()), 0u);
}

TEST_F(ZipTest, DeflateAndInflateBetweenStreams)
{
    const std::string original = pattern(200000);
    auto compressed = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> compressedOut(compressed);
    ASSERT_TRUE(Common::Compression::deflate(
        Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(original)), compressedOut));
    const std::string packed = compressed->buffer();
    EXPECT_LT(packed.size(), original.size());

    // The output is a zlib stream any reader takes.
    const std::string packedPath = file("packed.z");
    const std::string plainPath = file("plain.bin");
    write(packedPath, packed);
    ASSERT_EQ(run("python3 -c \"import sys, zlib; open(sys.argv[2], 'wb').write(zlib.decompress(open(sys.argv[1], "
                  "'rb').read()))\" '" + packedPath + "' '" + plainPath + "'"),
              0);
    EXPECT_EQ(read(plainPath), original);

    auto restored = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> restoredOut(restored);
    EXPECT_TRUE(Common::Compression::inflate(
        Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(packed)), restoredOut));
    EXPECT_EQ(restored->buffer(), original);

    // An empty input makes a valid stream that inflates to nothing.
    auto empty = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> emptyOut(empty);
    ASSERT_TRUE(Common::Compression::deflate(
        Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer("")), emptyOut));
    auto nothing = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> nothingOut(nothing);
    EXPECT_TRUE(Common::Compression::inflate(
        Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(empty->buffer())), nothingOut));
    EXPECT_EQ(nothing->size(), 0u);
}

TEST_F(ZipTest, InflateRefusesCorruptTruncatedAndOversizedInput)
{
    auto big = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> bigOut(big);
    ASSERT_TRUE(Common::Compression::deflate(Common::shared_ptr<Common::InputStream>(
                                                 new Common::InputStreamFromBuffer(std::string(8388609, 'a'))),
                                             bigOut));
    const std::string packed = big->buffer();

    const std::string inputs[] = {"this is not a zlib stream", packed.substr(0, packed.size() / 2), packed, ""};
    for (const std::string& input : inputs) {
        auto sink = new Common::OutputStreamToBuffer;
        Common::shared_ptr<Common::OutputStream> out(sink);
        EXPECT_FALSE(Common::Compression::inflate(
            Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(input)), out));
        EXPECT_EQ(sink->size(), 0u) << "nothing is written on failure";
    }
    EXPECT_FALSE(Common::Compression::inflate(Common::shared_ptr<Common::InputStream>(),
                                              Common::shared_ptr<Common::OutputStream>()));
}

TEST_F(ZipTest, InMemoryFileCallbacks)
{
    _ZipInMemoryFile image;
    EXPECT_EQ(image.position(), -1);
    zlib_filefunc_def* table = image;
    ASSERT_EQ(static_cast<zlib_filefunc_def*>(image), table) << "one table, made once";
    EXPECT_EQ(table->opaque, &image);

    EXPECT_EQ(table->zopen_file(table->opaque, "ignored", ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING),
              nullptr)
        << "nothing to read yet";
    void* stream = table->zopen_file(table->opaque, "", ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(image.isOpen());
    EXPECT_EQ(image.capacity(), 4096u);
    EXPECT_EQ(image.length(), 0u);

    const std::string bytes = pattern(5000);
    EXPECT_EQ(table->zwrite_file(table->opaque, stream, bytes.data(), 5000), 5000u);
    EXPECT_EQ(image.capacity(), 8192u);
    EXPECT_EQ(image.length(), 5000u);
    EXPECT_EQ(table->ztell_file(table->opaque, stream), 5000);

    // Reads are whole or nothing.
    char back[100];
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 100, ZLIB_FILEFUNC_SEEK_END), 0);
    EXPECT_EQ(table->zread_file(table->opaque, stream, back, 100), 100u);
    EXPECT_EQ(std::string(back, 100), bytes.substr(4900));
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 4901, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(table->zread_file(table->opaque, stream, back, 100), 0u);
    EXPECT_EQ(table->ztell_file(table->opaque, stream), 4901);
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 99, ZLIB_FILEFUNC_SEEK_CUR), 0);
    EXPECT_EQ(table->ztell_file(table->opaque, stream), 5000);

    // Places outside the image are refused and leave the position.
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 5001, ZLIB_FILEFUNC_SEEK_END), -1);
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 1, ZLIB_FILEFUNC_SEEK_CUR), -1);
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 1ul << 40, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(table->ztell_file(table->opaque, stream), 5000);

    // Overwriting in the middle keeps the length.
    EXPECT_EQ(table->zseek_file(table->opaque, stream, 10, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(table->zwrite_file(table->opaque, stream, "xy", 2), 2u);
    EXPECT_EQ(image.length(), 5000u);

    // Without the object or the stream every callback fails.
    EXPECT_EQ(table->zopen_file(nullptr, "", ZLIB_FILEFUNC_MODE_READ), nullptr);
    EXPECT_EQ(table->zread_file(table->opaque, nullptr, back, 1), 0u);
    EXPECT_EQ(table->zwrite_file(nullptr, stream, "a", 1), 0u);
    EXPECT_EQ(table->ztell_file(table->opaque, nullptr), -1);
    EXPECT_EQ(table->zseek_file(nullptr, stream, 0, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(table->zerror_file(table->opaque, stream), 0);

    EXPECT_EQ(table->zclose_file(table->opaque, stream), 0);
    EXPECT_FALSE(image.isOpen());

    // Reopening to read keeps the image; a copy is deep and closed.
    ASSERT_NE(table->zopen_file(table->opaque, "", ZLIB_FILEFUNC_MODE_READ), nullptr);
    _ZipInMemoryFile copy(image);
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(copy.length(), 5000u);
    EXPECT_EQ(copy.capacity(), 8192u);
    EXPECT_NE(copy.data(), image.data());
    std::string expected = bytes;
    expected.replace(10, 2, "xy");
    std::string copied;
    copy.assign(copied);
    EXPECT_EQ(copied, expected);
    zlib_filefunc_def* copyTable = copy;
    EXPECT_EQ(copyTable->opaque, &copy);

    // Opening to create discards the image.
    ASSERT_NE(table->zopen_file(table->opaque, "", ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE), nullptr);
    EXPECT_EQ(image.length(), 0u);
    EXPECT_EQ(image.capacity(), 4096u);
}

// An archive with two members, built in memory.
struct Members {
    std::string report = pattern(30000);
    std::string summary = "all drives healthy\n";
};

_ZipInMemoryFile buildArchive(const Members& members, const long* time)
{
    _ZipInMemoryFile image;
    void* zip = ZipOpen(image);
    EXPECT_NE(zip, nullptr);
    EXPECT_TRUE(image.isOpen());
    ZipWrite(zip, "report.txt", time, _ZipDataStream(members.report.data(), members.report.size()));
    ZipWrite(zip, "dir/Summary.txt", time, _ZipDataStream(members.summary.data(), members.summary.size()));
    ZipClose(zip);
    EXPECT_FALSE(image.isOpen());
    return image;
}

TEST_F(ZipTest, ArchiveInMemoryListsTellsAndReadsItsMembers)
{
    const Members members;
    sim->advanceClock(90ull * 1000000); // members stamped with the current time
    _ZipInMemoryFile written = buildArchive(members, nullptr);
    _ZipInMemoryFile copy(written);

    void* unzip = UnZipOpen(copy);
    ASSERT_NE(unzip, nullptr);
    Common::list<std::string> names;
    names.push_back("stale");
    EXPECT_EQ(UnZipListFiles(unzip, names), UNZ_END_OF_LIST_OF_FILE);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.front(), "report.txt");
    EXPECT_EQ(names.back(), "dir/Summary.txt");

    unsigned long size = 0;
    EXPECT_TRUE(UnZipTell(unzip, "report.txt", &size));
    EXPECT_EQ(size, 30000u);
    unz_file_info info{};
    ASSERT_EQ(unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    const std::time_t now = Platform::current().wallClock();
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(info.tmu_date.tm_year, static_cast<uInt>(local.tm_year + 1900));
    EXPECT_EQ(info.tmu_date.tm_mon, static_cast<uInt>(local.tm_mon));
    EXPECT_EQ(info.tmu_date.tm_mday, static_cast<uInt>(local.tm_mday));
    EXPECT_EQ(info.tmu_date.tm_hour, static_cast<uInt>(local.tm_hour));
    EXPECT_EQ(info.tmu_date.tm_min, static_cast<uInt>(local.tm_min));
    EXPECT_EQ(info.tmu_date.tm_sec, static_cast<uInt>(local.tm_sec & ~1));
    EXPECT_TRUE(UnZipTell(unzip, "dir/Summary.txt", &size));
    EXPECT_EQ(size, members.summary.size());
    size = 7;
    EXPECT_FALSE(UnZipTell(unzip, "dir/summary.txt", &size)) << "names are case-sensitive";
    EXPECT_FALSE(UnZipTell(unzip, "absent", &size));

    std::vector<char> content(30000);
    UnZipRead(unzip, "report.txt", _ZipDataStream(content.data(), content.size()));
    EXPECT_EQ(std::string(content.data(), content.size()), members.report);
    std::vector<char> part(5, '#');
    UnZipRead(unzip, "dir/Summary.txt", _ZipDataStream(part.data(), 3));
    EXPECT_EQ(std::string(part.data(), 5), "all##");
    UnZipRead(unzip, "absent", _ZipDataStream(part.data(), 5));
    EXPECT_EQ(std::string(part.data(), 5), "all##");
    UnZipClose(unzip);

    // The image goes out whole in one write.
    Common::OutputStreamToBuffer out;
    out << written;
    EXPECT_EQ(out.size(), written.length());
    std::string image;
    written.assign(image);
    EXPECT_EQ(out.buffer(), image);
    EXPECT_EQ(image.substr(0, 4), "PK\x03\x04");
}

TEST_F(ZipTest, NullHandlesReportFailureAndDoNothing)
{
    unsigned long size = 42;
    EXPECT_FALSE(UnZipTell(nullptr, "report.txt", &size));
    EXPECT_EQ(size, 42u);
    char byte = 'k';
    UnZipRead(nullptr, "report.txt", _ZipDataStream(&byte, 1));
    EXPECT_EQ(byte, 'k');
    Common::list<std::string> names;
    names.push_back("stale");
    EXPECT_NE(UnZipListFiles(nullptr, names), UNZ_OK);
    EXPECT_TRUE(names.empty());
    ZipWrite(nullptr, "a", nullptr, _ZipDataStream(&byte, 1));
    ZipClose(nullptr);
    UnZipClose(nullptr);

    EXPECT_EQ(UnZipOpen(file("missing.zip").c_str()), nullptr);
    const std::string junk = file("junk.zip");
    write(junk, "not an archive at all, just text");
    EXPECT_EQ(UnZipOpen(junk.c_str()), nullptr);
    _ZipInMemoryFile empty;
    EXPECT_EQ(UnZipOpen(empty), nullptr);
}

TEST_F(ZipTest, IndependentReadersAcceptWhatIsWritten)
{
    const Members members;
    const long time = 1767225600 + 3 * 3600 + 25 * 60 + 46;
    _ZipInMemoryFile image = buildArchive(members, &time);
    const std::string memoryZip = file("memory.zip");
    {
        Common::OutputStreamToFile out(memoryZip.c_str(), false);
        image.Write(out);
    }

    // The disk writer makes the same kind of archive.
    const std::string diskZip = file("disk.zip");
    void* zip = ZipOpen(diskZip.c_str());
    ASSERT_NE(zip, nullptr);
    ZipWrite(zip, "report.txt", &time, _ZipDataStream(members.report.data(), members.report.size()));
    ZipWrite(zip, "dir/Summary.txt", &time, _ZipDataStream(members.summary.data(), members.summary.size()));
    ZipClose(zip);

    const std::string reportPath = file("report.expected");
    write(reportPath, members.report);
    std::tm local{};
    const std::time_t when = time;
    localtime_r(&when, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "(%d, %d, %d, %d, %d, %d)", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec & ~1);
    for (const std::string& archive : {memoryZip, diskZip}) {
        EXPECT_EQ(run("unzip -tq '" + archive + "' >/dev/null"), 0) << archive;
        const std::string check =
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "assert z.namelist() == ['report.txt', 'dir/Summary.txt'], z.namelist()\n"
            "assert z.read('report.txt') == open(sys.argv[2], 'rb').read()\n"
            "assert z.read('dir/Summary.txt') == b'all drives healthy\\n'\n"
            "assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist())\n"
            "assert z.getinfo('report.txt').date_time == " +
            std::string(stamp) + ", z.getinfo('report.txt').date_time\n";
        const std::string script = file("check.py");
        write(script, check);
        EXPECT_EQ(run("python3 '" + script + "' '" + archive + "' '" + reportPath + "'"), 0) << archive;
    }
}

TEST_F(ZipTest, ReadsArchivesOtherToolsWrote)
{
    const std::string archive = file("python.zip");
    const std::string script = file("make.py");
    write(script, "import sys, zipfile\n"
                  "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                  "    z.writestr('stored.txt', b'kept as is', compress_type=zipfile.ZIP_STORED)\n"
                  "    z.writestr('logs/deflated.bin', bytes(range(256)) * 64, compress_type=zipfile.ZIP_DEFLATED)\n"
                  "    z.writestr('L' * 1500, b'long name')\n");
    ASSERT_EQ(run("python3 '" + script + "' '" + archive + "'"), 0);

    void* unzip = UnZipOpen(archive.c_str());
    ASSERT_NE(unzip, nullptr);
    Common::list<std::string> names;
    EXPECT_EQ(UnZipListFiles(unzip, names), UNZ_END_OF_LIST_OF_FILE);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.front(), "stored.txt");
    EXPECT_EQ(*++names.begin(), "logs/deflated.bin");
    EXPECT_EQ(names.back(), std::string(1023, 'L')) << "names are cut to 1023 characters";

    unsigned long size = 0;
    ASSERT_TRUE(UnZipTell(unzip, "logs/deflated.bin", &size));
    ASSERT_EQ(size, 256u * 64u);
    std::string content(size, '\0');
    UnZipRead(unzip, "logs/deflated.bin", _ZipDataStream(&content[0], size));
    for (unsigned long i = 0; i < size; ++i)
        ASSERT_EQ(static_cast<unsigned char>(content[i]), i % 256) << i;
    ASSERT_TRUE(UnZipTell(unzip, "stored.txt", &size));
    std::string stored(size, '\0');
    UnZipRead(unzip, "stored.txt", _ZipDataStream(&stored[0], size));
    EXPECT_EQ(stored, "kept as is");
    UnZipClose(unzip);

    // And one made by the zip command, with a long member name.
    const std::string folder = file("tree");
    const std::string longName(200, 'n');
    ASSERT_EQ(run("mkdir -p '" + folder + "' && printf 'hello' > '" + folder + "/" + longName + "' && cd '" + folder +
                  "' && zip -q ../cmd.zip '" + longName + "'"),
              0);
    unzip = UnZipOpen(file("cmd.zip").c_str());
    ASSERT_NE(unzip, nullptr);
    EXPECT_EQ(UnZipListFiles(unzip, names), UNZ_END_OF_LIST_OF_FILE);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front(), longName);
    char hello[5];
    UnZipRead(unzip, longName.c_str(), _ZipDataStream(hello, 5));
    EXPECT_EQ(std::string(hello, 5), "hello");
    UnZipClose(unzip);
}

// An archive named by its path is made, written and read through the
// kernel: the kernel's refusal is the archive's, a disk that fills up
// leaves an archive that does not open, and a FIFO (which a plain open
// would wait on for a writer), a folder or a device is no archive.
TEST_F(ZipTest, ArchivesNamedByPathGoThroughTheKernel)
{
    const Members members;
    const long time = 1767225600;
    const auto make = [&](const std::string& path) {
        void* zip = ZipOpen(path.c_str());
        if (zip == nullptr)
            return false;
        ZipWrite(zip, "report.txt", &time, _ZipDataStream(members.report.data(), members.report.size()));
        ZipClose(zip);
        return true;
    };
    const std::string path = file("kernel.zip");
    sim->clearCalls();
    ASSERT_TRUE(make(path));
    void* unzip = UnZipOpen(path.c_str());
    ASSERT_NE(unzip, nullptr);
    std::string report(members.report.size(), '\0');
    UnZipRead(unzip, "report.txt", _ZipDataStream(&report[0], report.size()));
    UnZipClose(unzip);
    EXPECT_EQ(report, members.report);
    std::size_t opens = 0;
    for (const Sim::Kernel::Call& call : sim->calls())
        opens += call.what == "open" && call.path == "/tmp/kernel.zip";
    EXPECT_EQ(opens, 2u) << "one open to write, one to read";

    sim->failOpen("/tmp/kernel.zip", EACCES);
    EXPECT_EQ(UnZipOpen(path.c_str()), nullptr);
    EXPECT_FALSE(make(path));
    sim->failOpen("/tmp/kernel.zip", 0);

    sim->addDirectory("/tmp/full");
    {
        TestSupport::FullDiskKernel full(sim.kernel(), file("full"), 1000);
        Sim::KernelOverride onFullDisk(full);
        ASSERT_TRUE(make(file("full/archive.zip")));
        EXPECT_EQ(full.written(), 1000u);
    }
    EXPECT_EQ(read(file("full/archive.zip")).size(), 1000u);
    EXPECT_EQ(UnZipOpen(file("full/archive.zip").c_str()), nullptr);

    ASSERT_EQ(::mkfifo(file("pipe.zip").c_str(), 0600), 0);
    EXPECT_EQ(UnZipOpen(file("pipe.zip").c_str()), nullptr);
    EXPECT_EQ(UnZipOpen((sim->root() + "/tmp").c_str()), nullptr);
    EXPECT_EQ(UnZipOpen("/dev/zero"), nullptr);
}

} // namespace
