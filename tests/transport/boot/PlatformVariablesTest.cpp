// EFI variables in the simulated variable file system, the one ROM
// variable served on UEFI systems, and the legacy ROM variables through a
// simulated platform health library.
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "simulator/kernel/ReadOnlyLinuxKernel.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/boot/PlatformVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

using Interface::SysMod::System;

namespace {

using Bytes = std::vector<uint8_t>;

// The read and write tests below show the ROM variable name ZVHRRAC being served from this file;
// its name is the variable name, a dash and the GUID in text form.
const std::string RaidConfigFile = "/sys/firmware/efi/efivars/RaidConfig-e85b6529-7f4b-4691-985b-980e87cd48d8";

// Builds the string from iterators so that zero bytes survive; a construction from a char pointer
// would stop at the first one.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Gives the whole file: four attribute bytes, the first of them 7, then a value of 40 bytes that
// starts with the given ones and is zero after them. {0x11, 0x22, 0x33} becomes 07 00 00 00 11 22
// 33 and 37 zeros.
Bytes raidConfigContents(std::initializer_list<uint8_t> leading)
{
    Bytes contents(44, 0);
    contents[0] = 7;
    // The cap of 44 - 4 = 40 bytes keeps a longer list from being copied past the end of the
    // block.
    std::copy_n(leading.begin(), std::min<std::size_t>(leading.size(), contents.size() - 4), contents.begin() + 4);
    return contents;
}

// A machine that counts as UEFI because its system table exists. Passing false leaves out only the
// variable's file, which separates "no variable" from "no UEFI".
struct UefiMachine {
    explicit UefiMachine(bool withRaidConfig = true)
    {
        sim->addFile("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\n");
        if (withRaidConfig)
            sim->addFile(RaidConfigFile, text(raidConfigContents({0x11, 0x22, 0x33})));
    }
    Sim::Environment sim;
};

TEST(UefiFirmware, KnownByItsSystemTable)
{
    struct Case {
        const char* what;
        const char* file;
        bool uefi;
    };
    // The files are added empty, so it is their presence and not their contents that decides.
    const Case cases[] = {
        {"no system table", nullptr, false},
        {"the sysfs system table", "/sys/firmware/efi/systab", true},
        {"the procfs system table", "/proc/efi/systab", true},
    };
    for (const Case& c : cases) {
        // A new environment for each case, so that the file of one case is not found by the next.
        Sim::Environment sim;
        if (c.file != nullptr)
            sim->addFile(c.file, "");
        EXPECT_EQ(c.uefi, System::IsUEFISystemBIOS()) << c.what;
        EXPECT_EQ(c.uefi, System::IsUEFIVarsSupported()) << c.what;
    }
}

TEST(RaidConfigVariable, ReadWrittenAndMissing)
{
    {
        UefiMachine machine;
        unsigned char data[40];
        // A fill value that the stored variable does not contain, so that bytes the read leaves
        // alone can be told from copied zeros.
        std::memset(data, 0xEE, sizeof data);
        int length = 2;
        EXPECT_TRUE(System::ReadLegacyEV("ZVHRRAC", data, length));
        EXPECT_EQ(2, length);
        EXPECT_EQ(0x11, data[0]);
        EXPECT_EQ(0x22, data[1]);
        EXPECT_EQ(0xEE, data[2]); // only the bytes asked for

        // The zero in the middle shows that the length decides how much is written; handling the
        // value as a C string would lose 0xA3.
        unsigned char value[3] = {0xA1, 0x00, 0xA3};
        int written = 3;
        EXPECT_TRUE(System::WriteLegacyEV("ZVHRRAC", value, written));
        // The comparison covers all 44 bytes: the attributes in front stay, and the file keeps its
        // size although only three value bytes were given.
        EXPECT_EQ(text(raidConfigContents({0xA1, 0x00, 0xA3})), machine.sim->readFile(RaidConfigFile));
        // One more than the 40 value bytes the file has room for, which must be refused and not
        // cut short.
        int tooLong = 41;
        unsigned char big[41] = {};
        EXPECT_FALSE(System::WriteLegacyEV("ZVHRRAC", big, tooLong));
    }
    {
        // Still a UEFI system, so both calls fail because the file is missing and not because of
        // the kind of firmware.
        UefiMachine machine(false);
        unsigned char data[40] = {};
        int length = 40;
        EXPECT_FALSE(System::ReadLegacyEV("ZVHRRAC", data, length));
        EXPECT_FALSE(System::WriteLegacyEV("ZVHRRAC", data, length));
        EXPECT_FALSE(machine.sim->exists(RaidConfigFile)); // never created
    }
}

TEST(RaidConfigVariable, OnlyThatVariableAndOnlyOnUefi)
{
    UefiMachine machine;
    unsigned char data[40] = {};
    int length = 8;
    // Other ROM variable names are refused even though this machine is UEFI and has the file.
    EXPECT_FALSE(System::ReadLegacyEV("ZVHORD", data, length));
    EXPECT_FALSE(System::WriteLegacyEV("ZVHIPL", data, length));
    // Without its system table the machine is no longer UEFI, although the variable's file is
    // still there.
    machine.sim->removePath("/sys/firmware/efi/systab");
    EXPECT_FALSE(System::ReadLegacyEV("ZVHRRAC", data, length));
    EXPECT_FALSE(System::WriteLegacyEV("ZVHRRAC", data, length));
    EXPECT_EQ(text(raidConfigContents({0x11, 0x22, 0x33})), machine.sim->readFile(RaidConfigFile));
    // The refusals have to come before the file is touched: an open in the call log would mean
    // that the name or the firmware was checked too late.
    for (const auto& call : machine.sim->calls())
        EXPECT_NE("open", call.what) << call.path;
}

TEST(RaidConfigVariable, AnImmutableVariableIsWrittenAndStaysImmutable)
{
    UefiMachine machine;
    machine.sim->setFileFlags(RaidConfigFile, FS_IMMUTABLE_FL);
    // As the kernel does: the immutable file refuses to open for writing.
    const int refused = Platform::current().open(Platform::path(RaidConfigFile), O_RDWR);
    // The refused open proves that the flag takes effect in the simulation; without this check the
    // write below could succeed without ever having to clear the flag.
    EXPECT_EQ(-1, refused);
    EXPECT_EQ(EPERM, errno);

    unsigned char value[1] = {0x5C};
    int length = 1;
    EXPECT_TRUE(System::WriteLegacyEV("ZVHRRAC", value, length));
    EXPECT_EQ(text(raidConfigContents({0x5C})), machine.sim->readFile(RaidConfigFile));
    // The flag has to be back after the write, or the variable would be left unprotected against
    // later writes and removal.
    EXPECT_EQ(FS_IMMUTABLE_FL, machine.sim->fileFlags(RaidConfigFile));
    unsigned flagRequests = 0;
    // Each comparison adds 0 or 1, so the sum counts the flag requests made on this file and
    // leaves out those on other paths.
    for (const auto& call : machine.sim->calls())
        flagRequests += call.what == "ioctl" && call.path == RaidConfigFile;
    EXPECT_EQ(3u, flagRequests); // read, clear, put back
    EXPECT_EQ(0u, machine.sim->openDescriptors());
}

// Describes a variable under one fixed GUID. The descriptor only points to the caller's buffer,
// which has to outlive it, and dataLength starts as the room in that buffer; a successful read
// replaces it with the length of the value.
efi_var variable(const char* name, unsigned char* data, uint32_t room)
{
    efi_var var;
    var.name = name;
    var.guid.data1 = 0x8be4df61;
    var.guid.data2 = 0x93ca;
    var.guid.data3 = 0x11d2;
    // The last eight GUID bytes are kept in the order in which they are printed, here
    // aa0d-00e098032b8c, while the three fields before them are numbers printed in hex.
    const uint8_t tail[8] = {0xaa, 0x0d, 0x00, 0xe0, 0x98, 0x03, 0x2b, 0x8c};
    std::memcpy(var.guid.data4, tail, sizeof tail);
    var.data = data;
    var.dataLength = room;
    return var;
}

TEST(EfiVariables, FilesOfTheVariableFileSystem)
{
    Sim::Environment sim;
    const std::string file = "/sys/firmware/efi/efivars/BootOrder-8be4df61-93ca-11d2-aa0d-00e098032b8c";
    // The explicit length of 8 is needed because the literal contains zeros; without it the string
    // would end after the first byte. Four bytes are attributes (7) and four are the value 01 00
    // 02 00.
    sim->addFile(file, std::string("\x07\x00\x00\x00\x01\x00\x02\x00", 8));
    char name[System::VariableNameRoom];
    unsigned char data[4] = {};
    efi_var var = variable("BootOrder", data, sizeof data);
    ASSERT_TRUE(System::nameFromVar(&var, name));
    EXPECT_STREQ("BootOrder-8be4df61-93ca-11d2-aa0d-00e098032b8c", name);

    EXPECT_EQ(System::EFI_SUCCESS, System::readEFIVar(&var));
    EXPECT_EQ(7u, var.attributes);
    // The file's 8 bytes less the 4 attribute bytes; the attributes are handed out separately and
    // are not part of the data.
    EXPECT_EQ(4u, var.dataLength);
    EXPECT_EQ((Bytes{1, 0, 2, 0}), Bytes(data, data + 4));

    struct Case {
        const char* what;
        efi_var var;
        uint64_t status;
    };
    // One byte less than the stored value of four, so the read must report an error and not return
    // a shortened value.
    unsigned char small[3];
    const Case cases[] = {
        {"a value longer than the buffer", variable("BootOrder", small, sizeof small), System::EFI_INVALID_PARAMETER},
        {"a variable that is not there", variable("Missing", data, sizeof data), System::EFI_NOT_FOUND},
        {"a descriptor without name", variable(nullptr, data, sizeof data), System::EFI_INVALID_PARAMETER},
    };
    // Works on a copy, since the cases are const and readEFIVar takes a descriptor it may change,
    // as it does with the length.
    for (Case c : cases)
        EXPECT_EQ(c.status, System::readEFIVar(&c.var)) << c.what;
    EXPECT_EQ(System::EFI_INVALID_PARAMETER, System::readEFIVar(nullptr));
    EXPECT_FALSE(System::nameFromVar(nullptr, name));

    // A write only replaces an existing variable: for a missing one it reports an invalid
    // parameter, where a read reports not found, and it leaves no file behind.
    efi_var missing = variable("Missing", data, sizeof data);
    EXPECT_EQ(System::EFI_INVALID_PARAMETER, System::writeEFIVar(&missing));
    EXPECT_FALSE(sim->exists("/sys/firmware/efi/efivars/Missing-8be4df61-93ca-11d2-aa0d-00e098032b8c"));

    // The deletion has to get past the immutable flag as well, which would otherwise keep the file
    // from being removed.
    sim->setFileFlags(file, FS_IMMUTABLE_FL);
    EXPECT_EQ(System::EFI_SUCCESS, System::deleteEFIVar(&var));
    EXPECT_FALSE(sim->exists(file));
    // The variable is gone by now. A second deletion reports access denied and not the not-found
    // status that a read gives.
    EXPECT_EQ(System::EFI_ACCESS_DENIED, System::deleteEFIVar(&var));
    EXPECT_EQ(System::EFI_INVALID_PARAMETER, System::deleteEFIVar(nullptr));
}

// The process-wide interface starts unloaded in every test that uses it.
struct LegacyRig {
    LegacyRig() { System::_LegacyEVInterface.close(); }
    // The body of a destructor runs before the members are destroyed, so the interface is closed
    // while the simulated kernel still exists. In the same way sim is already built when the
    // constructor closes it.
    ~LegacyRig() { System::_LegacyEVInterface.close(); }
    Sim::Environment sim;
};

// A machine with the library installed and an interface that loaded it.
struct LoadedLibraryRig : LegacyRig {
    // The library has to be installed before isSupported is called, because that call does the
    // loading. Tests check loaded first, since nothing else in them means anything without the
    // library.
    explicit LoadedLibraryRig(int major = 3) : library(major, 0)
    {
        library.install(sim.kernel());
        loaded = legacy.isSupported();
    }
    // Declared before legacy, so that it is destroyed after the interface that loaded it.
    Sim::PlatformHealthLibrary library;
    LegacyEVInterface legacy;
    bool loaded = false;
};

TEST(LegacyVariables, TheLibraryLoadsOnlyWithItsVersionedNameAndEntryPoints)
{
    LegacyRig rig;
    LegacyEVInterface legacy;
    EXPECT_FALSE(legacy.isSupported()); // no library
    {
        Sim::PlatformHealthLibrary library;
        // Installed under the name without a version, which is not accepted.
        library.install(rig.sim.kernel(), "libqorvellintrfc64.so");
        EXPECT_FALSE(legacy.isSupported());
    }
    // Now the name has its version but the table of entry points is empty, so the name alone is
    // not enough either.
    rig.sim->addSharedLibrary(Sim::PlatformHealthLibrary::Path, "libqorvellintrfc64.so.3.1", {});
    EXPECT_FALSE(legacy.isSupported()); // no entry points
    Sim::PlatformHealthLibrary library(3, 4);
    library.install(rig.sim.kernel());
    EXPECT_TRUE(legacy.isSupported()); // a later call tries again
    EXPECT_EQ(3, legacy.majorVersion());
    EXPECT_EQ(4, legacy.minorVersion());
    // Counts the loads up to the successful one, to compare with the count after another question.
    unsigned loads = 0;
    for (const auto& call : rig.sim->calls())
        loads += call.what == "dlopen";
    EXPECT_TRUE(legacy.isSupported());
    unsigned again = 0;
    for (const auto& call : rig.sim->calls())
        again += call.what == "dlopen";
    EXPECT_EQ(loads, again); // loaded once, kept

    // This goes through the process-wide interface and not through the local one. Adding the
    // system table turns the answer to false although the library is still installed.
    EXPECT_TRUE(System::IsLegacyEVSupported());
    rig.sim->addFile("/sys/firmware/efi/systab", "");
    EXPECT_FALSE(System::IsLegacyEVSupported()); // UEFI systems use EFI variables
}

TEST(LegacyVariables, ReadsFindTheValueLength)
{
    struct Case {
        const char* what;
        int major;
        bool reportsLength;
        std::size_t stored;
        int asked;
        int expected;
    };
    // The length passed in does not limit the result: 0 asked still gives 10 bytes, and 300 asked
    // gives the 12 that are stored.
    const Case cases[] = {
        {"the library reports 10 bytes", 3, true, 10, 0, 10},
        {"a 256-byte value probed with two reads", 3, false, 256, 256, 256},
        {"a 10-byte value probed with two reads", 3, false, 10, 0, 10},
        {"the old entry form", 2, true, 12, 300, 12},
    };
    for (const Case& c : cases) {
        LoadedLibraryRig rig(c.major);
        ASSERT_TRUE(rig.loaded) << c.what;
        Sim::PlatformHealthLibrary& library = rig.library;
        LegacyEVInterface& legacy = rig.legacy;
        library.reportsLength = c.reportsLength;
        Bytes stored(c.stored);
        // Counts up from 1, so position and length errors show. In the 256-byte case the last byte
        // wraps to 0 and must still be counted as part of the value.
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i] = static_cast<uint8_t>(i + 1);
        library.variables["ZVHIPL"] = stored;
        unsigned char data[256] = {};
        int length = c.asked;
        const std::pair<bool, int> read = legacy.ReadEV("ZVHIPL", data, length);
        EXPECT_TRUE(read.first) << c.what;
        EXPECT_EQ(0, read.second) << c.what;
        EXPECT_EQ(c.expected, length) << c.what;
        EXPECT_EQ(stored, Bytes(data, data + length)) << c.what;
        EXPECT_EQ(0u, library.openHandles) << c.what;
        // Only the first opened device is compared, so further opens do not matter here.
        EXPECT_EQ((std::vector<std::string>{Platform::path("/dev/bldqhealth/crom")}),
                  std::vector<std::string>(library.openedDevices.begin(), library.openedDevices.begin() + 1))
            << c.what;
        if (c.major > 2) {
            EXPECT_EQ(520, library.requestLengths.front()) << c.what;
        }
    }
}

TEST(LegacyVariables, FailedReadsAndRefusedNames)
{
    LoadedLibraryRig rig;
    ASSERT_TRUE(rig.loaded);
    Sim::PlatformHealthLibrary& library = rig.library;
    LegacyEVInterface& legacy = rig.legacy;
    unsigned char data[256] = {};
    int length = 4;
    EXPECT_FALSE(legacy.ReadEV("ZVHORD", data, length).first); // not stored
    // The handle has to be closed on the failure path too.
    EXPECT_EQ(0u, library.openHandles);
    EXPECT_FALSE(legacy.ReadEV(std::string(256, 'N'), data, length).first);
    // The variable is stored from here on, so the failure can only come from the ROM device that
    // does not open.
    library.romOpens = false;
    library.variables["ZVHORD"] = {1};
    EXPECT_FALSE(legacy.ReadEV("ZVHORD", data, length).first);
}

TEST(LegacyVariables, WritesKeepEveryDecodedByte)
{
    LoadedLibraryRig rig;
    ASSERT_TRUE(rig.loaded);
    Sim::PlatformHealthLibrary& library = rig.library;
    LegacyEVInterface& legacy = rig.legacy;

    char hex[] = "0x0100ff00";
    // The array has 11 characters with its terminator; the 10 passed on are the text alone, which
    // decodes to the four bytes 01 00 FF 00.
    int length = static_cast<int>(sizeof hex - 1);
    EXPECT_FALSE(legacy.WriteEV("ZVHORD", reinterpret_cast<unsigned char*>(hex), length)); // never read: not written
    // Uses count because indexing the map would itself create the entry.
    EXPECT_EQ(0u, library.variables.count("ZVHORD"));

    // Any stored value will do: it makes the variable readable, which the write requires.
    library.variables["ZVHORD"] = {9};
    EXPECT_TRUE(legacy.WriteEV("ZVHORD", reinterpret_cast<unsigned char*>(hex), length));
    EXPECT_EQ((Bytes{0x01, 0x00, 0xFF, 0x00}), library.variables["ZVHORD"]);

    // Without the 0x prefix the bytes are stored as they are, the zero included.
    unsigned char plain[3] = {'a', 0, 'c'};
    int three = 3;
    EXPECT_TRUE(legacy.WriteEV("ZVHORD", plain, three));
    EXPECT_EQ((Bytes{'a', 0, 'c'}), library.variables["ZVHORD"]);
    EXPECT_EQ(0u, library.openHandles);
}

TEST(PlatformVariablesOnThisMachine, AnswerThroughTheRealSeamWithoutTouchingIt)
{
    // Asks the system directly, so the expected answer does not depend on the code under test.
    const bool efi = ::access("/sys/firmware/efi/systab", F_OK) == 0 || ::access("/proc/efi/systab", F_OK) == 0;
    const bool library = ::access(LegacyEVInterface::LibraryPath, F_OK) == 0;
    Sim::ReadOnlyLinuxKernel real;
    Sim::KernelOverride use(real);
    // Forgets a library loaded under another kernel, so that the questions below are answered by
    // this one.
    System::_LegacyEVInterface.close();
    EXPECT_EQ(efi, System::IsUEFISystemBIOS());
    // Only a machine with neither UEFI nor the library has a predictable answer; on others the
    // reads are left out.
    if (!efi && !library) {
        EXPECT_FALSE(System::IsLegacyEVSupported());
        unsigned char data[40] = {};
        int length = 40;
        EXPECT_FALSE(System::ReadLegacyEV("ZVHRRAC", data, length));
    }
    // The read-only kernel counts what it turns down, so zero means nothing was attempted that it
    // does not allow.
    EXPECT_EQ(0u, real.refused());
    System::_LegacyEVInterface.close();
}

} // namespace
