// The printers of the OS layer's debug file and the names they print.
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "fsaapi/os/debug/FauxDebugPrinters.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The fixture's constructor spells out the same path, and the two must stay equal for contents()
// to find the lines.
constexpr const char* DebugFile = "/tmp/dbg.api";

class OsDebugFilePrinters : public ::testing::Test {
protected:
    OsDebugFilePrinters()
    {
        char name[] = "/tmp/dbg.api";
        FsaUxDbgFileSetName(name);
        // Lines up to and including level 3 are written; the tests use level 4 for one that must
        // be dropped.
        FsaUxDbgFileSetLevel(3);
        FsaUxDbgFileSetAll();
    }
    // The level and the module mask are not part of the fixture, so they have to be switched off
    // again for the tests that follow.
    ~OsDebugFilePrinters() override
    {
        FsaUxDbgFileSetLevel(0);
        FsaUxDbgFileClrModule(~0ull);
    }
    std::string contents() { return sim->readFile(DebugFile); }

    Sim::Environment sim;
};

// Builds a request by writing each field at its byte offset; everything else stays zero. The words
// at 32 and 36 are the command codes that the name lookup reads.
_FIB fibOf(uint8_t structType, uint16_t command, uint16_t size, uint32_t word32, uint32_t word36)
{
    _FIB fib{};
    FsaByteWriter out(fib.bytes, sizeof fib.bytes);
    out.u16(FIB_COMMAND, command);
    out.u8(FIB_STRUCT_TYPE, structType);
    out.u16(FIB_SIZE, size);
    out.u32(32, word32);
    out.u32(36, word36);
    return fib;
}

TEST(OsDebugFileNames, ContainerCommandOfAFib)
{
    struct Case {
        uint8_t structType;
        uint16_t command;
        uint16_t size;
        uint32_t word32;
        uint32_t word36;
        const char* name;
    };
    // The size decides which word is read. At 480 the word at 36 gives the name, so 4 is a
    // container count and 258 is unknown; at 12 the word at 32 does. The case with size 100 has
    // the same words as the first and still gets no name. Another command or struct type gives an
    // empty text.
    const Case cases[] = {
        {1, 500, 480, 2, 4, "CT_GET_CONTAINER_COUNT"},
        {1, 500, 480, 2, 257, "CT_SET_WEAROUT_PARAMS"},
        {1, 500, 480, 2, 258, "[unknown CTCOMMAND:258]"},
        {1, 500, 12, 1, 0, "VM_NameServe"},
        {1, 500, 12, 5, 0, "[unknown MNTINFO:VMCOMMAND:5]"},
        {1, 500, 100, 2, 4, "[unknown TFib, Header.Size:100]"},
        {1, 700, 480, 2, 4, ""},
        {2, 500, 480, 2, 4, ""},
    };
    for (const Case& c : cases) {
        const _FIB fib = fibOf(c.structType, c.command, c.size, c.word32, c.word36);
        EXPECT_STREQ(fauxAscii_FSA_TFibCommand(&fib), c.name) << c.name;
    }
    // A null request gives an empty text too, so the result can be printed without a check.
    EXPECT_STREQ(fauxAscii_FSA_TFibCommand(nullptr), "");
}

TEST(OsDebugFileNames, CodeNamesAndTheirFallbacks)
{
    // Each lookup has its own fallback text, so the known codes are paired with ones that have no
    // name.
    EXPECT_STREQ(fauxAscii_FSA_FIBCommand(709), "LastMiscCommand");
    EXPECT_STREQ(fauxAscii_FSA_FIBCommand(501), "unknown FIB_COMMAND"); // named by the FIB trace, not here
    EXPECT_STREQ(fauxAscii_FSA_FIBStructType(3), "TCtPerf");
    EXPECT_STREQ(fauxAscii_FSA_FIBStructType(0), "unknown STRUCT_TYPES");
    EXPECT_STREQ(fauxAscii_FSA_Usage(16), "FSA_CU_UX_UNMAPPED");
    // One below the named 16, so the table must not answer with a neighbour.
    EXPECT_STREQ(fauxAscii_FSA_Usage(15), "unknown");
    EXPECT_STREQ(fauxAscii_FSA_Access(9), "FSA_AAC_LL_CLUSTER_MANAGER");
    EXPECT_STREQ(fauxAscii_FSA_Access(10), "unknown");
    EXPECT_STREQ(fauxAscii_FSA_Avail(0), "unknown");
    EXPECT_STREQ(fauxAscii_OS_Cmd(F_SETLK), "F_SETLK");
    EXPECT_STREQ(fauxAscii_OS_Type(F_UNLCK), "F_UNLCK");
    // SEEK_SET, SEEK_CUR and SEEK_END are 0 to 2, which makes 3 the first value without a name.
    EXPECT_STREQ(fauxAscii_OS_Whence(3), "unknown");
}

TEST(OsDebugFileNames, ModeTextShowsEachBit)
{
    struct Case {
        unsigned long mode;
        const char* text;
    };
    // After the mode in hexadecimal come the sticky, setgid and setuid flags as "tgu", the type
    // flags, and the nine permissions. Octal 07000 is 0xe00: all three of the first group and no
    // permissions.
    const Case cases[] = {
        {040755, " 0x000041ed --- -d rwxr-xr-x"},
        {0120777, " 0x0000a1ff --- l- rwxrwxrwx"},
        {0104640, " 0x000089a0 --u l- rw-r-----"},
        {07000, " 0x00000e00 tgu -- ---------"},
    };
    for (const Case& c : cases) {
        char text[FAUX_OS_MODE_TEXT_SIZE];
        EXPECT_STREQ(fauxAscii_OS_mode(text, sizeof text, c.mode), c.text);
    }
    // Eight bytes hold seven characters and the terminator, so the text is cut after " 0x0000"
    // instead of running over the end.
    char small[8];
    EXPECT_STREQ(fauxAscii_OS_mode(small, sizeof small, 040755), " 0x0000");
}

TEST_F(OsDebugFilePrinters, RecordsAreWrittenAsTheirLines)
{
    const _FIB fib = fibOf(1, 500, 480, 2, 4);
    fauxPrint_FIB(FAUX_DBG_FIB, 3, "send", &fib);

    // The values follow the record's own order, in which the instance (4) comes after the flags.
    // The printed line puts it second, right after the container.
    UNIX_QUERY_DISK query{3, 0, 2, 0, 1, 0, 1, 4, "sdc", 0};
    fauxPrint_UnixQueryDisk(FAUX_DBG_DRIVER, 3, "query", &query);

    FSA_REVISION revision{};
    revision.dash = 1;
    revision.type = 2;
    revision.minor = 3;
    revision.major = 4;
    revision.BN = 12345;
    fauxPrint_REVISION(FAUX_DBG_DEBUG, 3, "rev", &revision);

    // Zeroing the record first is what makes l_pid print as 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 10;
    lock.l_len = 20;
    fauxPrint_OS_FileLock(FAUX_DBG_LOCK, 3, "lock", F_SETLK, &lock);

    fauxPrint_FIB(FAUX_DBG_FIB, 4, "too deep", &fib); // above the level

    const std::string text = contents();
    EXPECT_NE(text.find(" FIB   -- send: Size=480, StructType=TFib, Command=ContainerCommand:CT_GET_CONTAINER_COUNT\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" DRIVE query: ctr=3, Instance=4, Bus=0, Target=2, Lun=0, Valid=TRUE, Locked=FALSE, "
                        "Deleted=TRUE\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" DEBUG -- rev: BN=12345, dash=1, type=2, minor=3, major=4\n"), std::string::npos) << text;
    // psd is this process's own id, taken at run time, and is separate from the l_pid field of the
    // lock.
    EXPECT_NE(text.find(" LOCK  -- lock: psd=" + std::to_string(::getpid()) +
                        ", cmd=F_SETLK, l_type=F_WRLCK, l_whence=SEEK_SET, l_start=10, l_len=20, l_pid=0\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("too deep"), std::string::npos);
}

TEST_F(OsDebugFilePrinters, StatLinesAlignUnderTheTitle)
{
    // Five bytes of content, which the st_size=5 check below relies on.
    sim->addFile("/tmp/probe", "12345");
    const int fd = Platform::current().open(Platform::path("/tmp/probe"), O_RDONLY);
    // Stops the test here if the open fails, since the lines checked below need a readable
    // descriptor.
    ASSERT_GE(fd, 0);
    fauxPrint_OS_FStatStruct(FAUX_DBG_MISC, 1, "title", fd);
    Platform::current().close(fd);
    fauxPrint_OS_FStatStruct(FAUX_DBG_MISC, 1, "closed", -1); // nothing for a descriptor that cannot be read

    const std::string text = contents();
    EXPECT_NE(text.find(" MISC  -- title: st_dev="), std::string::npos) << text;
    // The module's column, then three blanks, the title's width and two more.
    const std::string indent = " MISC" + std::string(2 + 3 + 5 + 2, ' ');
    // The blanks come to 12: two after the module name, three for the dashes' column, five for
    // "title" and two more. With " MISC" the text starts after 17 characters, and a title of
    // another length would move it.
    EXPECT_NE(text.find(indent + "st_rdev=0, st_size=5, st_blksize="), std::string::npos) << text;
    EXPECT_NE(text.find(indent + "st_atim="), std::string::npos) << text;
    // The failed call must leave no trace at all, not even a line with its title.
    EXPECT_EQ(text.find("closed"), std::string::npos);
    EXPECT_EQ(text.find("\n, st_mtim"), std::string::npos); // calendar texts carry no line end
}

} // namespace
