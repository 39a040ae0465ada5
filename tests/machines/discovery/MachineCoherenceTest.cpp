// Each named machine is one coherent description: a drive answers the same
// identity over BMIC, SCSI INQUIRY, ATA IDENTIFY and NVMe identify as the
// description gives it, and a logical drive is as large as its members
// make it at its RAID level, on both families' paths.
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/devices/DriveAnswers.h"

#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/logical/info/FsaContainerInfoCalls.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "platform/Kernel.h"
#include "simulator/aac/AacAdapterModel.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/StorageModel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/cciss_ioctl.h>
#include <linux/nvme_ioctl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

using namespace Sim::Machines;

namespace {

// The set searched for holds a blank and a NUL, and its length of 2 is passed because a plain C
// string would end before the NUL. Padding goes only at the end: "AB", a blank and two NULs give
// "AB", while leading blanks stay. A field of nothing but padding gives an empty string. The
// caller must own `width` readable bytes from `bytes` on.
std::string trimmed(const uint8_t* bytes, std::size_t width)
{
    std::string text(reinterpret_cast<const char*>(bytes), width);
    const std::size_t end = text.find_last_not_of(" \0", std::string::npos, 2);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// One command through the cciss pass-through of `node` to `lun`: the data
// read, empty when the command did not complete.
std::vector<uint8_t> ccissRead(const std::string& node, const Sim::Address8& lun, std::vector<uint8_t> cdb,
                               std::size_t length)
{
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(Platform::path(node), O_RDWR);
    if (fd < 0)
        return {};
    // The buffer starts as zeros and keeps its full length, so a completed command returns
    // `length` bytes however few were transferred. The callers' size checks therefore tell a
    // completed command from a failed one, not a long answer from a short one.
    std::vector<uint8_t> data(length, 0);
    IOCTL_Command_struct command{};
    std::memcpy(command.LUN_info.LunAddrBytes, lun.data(), 8);
    command.Request.CDBLen = static_cast<uint8_t>(cdb.size());
    command.Request.Type.Type = TYPE_CMD;
    command.Request.Type.Attribute = ATTR_SIMPLE;
    command.Request.Type.Direction = XFER_READ;
    std::copy(cdb.begin(), cdb.end(), command.Request.CDB);
    // The ioctl's size field is 16 bits wide, so a `length` above 65535 would be cut here while
    // `data` kept its full size.
    command.buf_size = static_cast<uint16_t>(length);
    command.buf = data.data();
    const int result = kernel.ioctl(fd, CCISS_PASSTHRU, &command);
    // Closed before the result is looked at, so that a failed command leaves no descriptor open
    // either.
    kernel.close(fd);
    // The ioctl can succeed for a command the controller refused, so both results count. Any
    // nonzero command status, a data underrun among them, makes the answer empty.
    if (result != 0 || command.error_info.CommandStatus != 0)
        return {};
    return data;
}

// The zero LUN address sends the command to the controller itself; the drive asked about is named
// only inside the CDB. An index past the drives is used too, for the enclosure processors.
std::vector<uint8_t> bmicIdentifyPhysical(const std::string& node, uint16_t drive)
{
    const std::size_t length = Sim::BmicField::PhysicalDevice::Size;
    // The drive's index: its low byte in CDB byte 2, its high byte in 9.
    std::vector<uint8_t> cdb(10, 0);
    cdb[0] = 0x26;
    // Drive 300 is 0x012C, so byte 2 holds 0x2C and byte 9 holds 0x01. With the low byte alone it
    // would be taken for drive 44.
    cdb[2] = static_cast<uint8_t>(drive);
    cdb[6] = Sim::BmicOpcode::IdentifyPhysicalDevice;
    cdb[7] = static_cast<uint8_t>(length >> 8);
    cdb[8] = static_cast<uint8_t>(length);
    cdb[9] = static_cast<uint8_t>(drive >> 8);
    return ccissRead(node, Sim::Address8{}, cdb, length);
}

// A logical-drive read of `opcode` for drive `number` (its number in CDB
// byte 1).
std::vector<uint8_t> bmicLogicalDriveRead(const std::string& node, uint8_t opcode, uint16_t number,
                                          std::size_t length)
{
    // Laid out as in bmicIdentifyPhysical except that the low byte of the number goes in byte 1
    // instead of byte 2. The high byte is in byte 9 in both.
    std::vector<uint8_t> cdb(10, 0);
    cdb[0] = 0x26;
    cdb[1] = static_cast<uint8_t>(number);
    cdb[6] = opcode;
    // The transfer length is big-endian: 1536 is 0x0600, so byte 7 holds 6 and byte 8 holds 0. It
    // must agree with the buffer length given to ccissRead.
    cdb[7] = static_cast<uint8_t>(length >> 8);
    cdb[8] = static_cast<uint8_t>(length);
    cdb[9] = static_cast<uint8_t>(number >> 8);
    return ccissRead(node, Sim::Address8{}, cdb, length);
}

// The first eight bytes of a drive's entry in the physical report are its LUN address. Enclosure
// processors come after the drives in that report, so the same call addresses them with the drive
// count plus their own index.
Sim::Address8 driveLun(uint16_t drive)
{
    const auto entry = Sim::BmicControllerProfile::reportEntry(drive);
    Sim::Address8 lun{};
    std::copy(entry.begin(), entry.begin() + 8, lun.begin());
    return lun;
}

// The allocation length in the CDB and the buffer are both 255 bytes, the most that the low length
// byte alone can say. `page` matters only with `vpd`; standard INQUIRY wants it 0.
std::vector<uint8_t> inquiry(const std::string& node, uint16_t drive, bool vpd, uint8_t page)
{
    return ccissRead(node, driveLun(drive), {0x12, uint8_t(vpd ? 1 : 0), page, 0, 255, 0}, 255);
}

// IDENTIFY DEVICE (0xEC) wrapped in ATA PASS-THROUGH(16), which takes the ATA command in byte 14.
// The count of 1 in byte 6 means one block of 512 bytes, which is why the buffer is 512 long.
std::vector<uint8_t> ataIdentifyThroughScsi(const std::string& node, uint16_t drive)
{
    std::vector<uint8_t> cdb(16, 0);
    cdb[0] = 0x85;
    cdb[1] = 4 << 1;   // PIO data in
    cdb[2] = 0x0E;     // to the initiator, in blocks, length in the count
    cdb[6] = 1;
    cdb[14] = 0xEC;
    return ccissRead(node, driveLun(drive), cdb, 512);
}


// `text` blank-padded or cut to `width` characters.
std::string field(const std::string& text, std::size_t width)
{
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

// The kernel's name of its `index`th sd disk.
std::string diskNameOf(unsigned index)
{
    // The letters count without a zero digit, hence the `n - 1` at each step. Index 0 gives "a"
    // and 25 gives "z"; index 26 starts with n = 27, yields "a", goes on with n = 1, yields
    // another "a" and ends as "aa".
    std::string letters;
    for (unsigned n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('a' + (n - 1) % 26));
    return "/dev/sd" + letters;
}

// An adapter opened through the firmware API for reading, and the walks
// the program makes over it.
class FirmwareHandle {
public:
    // A failed open is only recorded, since a constructor cannot fail a test by its result. The
    // test must check opened() before it uses a walk or an inquiry.
    explicit FirmwareHandle(const std::string& name)
    {
        uint32_t extra = 0;
        opened_ = FsaOpenAdapter2A(name.c_str(), nullptr, 20538, FSA_ACC_READ_ONLY, 1, nullptr, nullptr, &handle_,
                                   &extra) == FSA_STS_SUCCESS;
    }
    ~FirmwareHandle()
    {
        // The handle has a value to close only after a successful open.
        if (opened_)
            FsaCloseAdapter(handle_);
    }
    bool opened() const { return opened_; }

    // Returns the disks in the order the adapter walks them. The walk ends at the first answer
    // that is not a success, which is also how the end of the list shows, so the caller compares
    // the count.
    std::vector<FSA_STORAGE_DEVICE_INFO> drives() const
    {
        std::vector<FSA_STORAGE_DEVICE_INFO> found;
        FSA_STORAGE_DEVICE_INFO info{};
        // The walk goes on from the last device it met, a disk or not.
        FSA_STORAGE_DEVICE last{};
        // A flag of its own is needed because `found` stays empty while the walk meets devices
        // that are not disks. Asking `found.empty()` here would start the walk over at the first
        // device.
        bool first = true;
        while (found.size() < 1024 &&
               FsaGetStorageDeviceInfo(handle_, 1, first ? nullptr : &last, &info) == FSA_STS_SUCCESS) {
            first = false;
            // Set before the disk check: if only disks moved it on, a device of another type would
            // be answered again and again.
            last = info.device;
            if (info.peripheralType == 0)
                found.push_back(info);
        }
        return found;
    }

    // Each entry is a copy of the whole answer buffer and not just of the leading structure,
    // because the caller reads the member records out of the same bytes by their offset. Every
    // answer is stored, so an empty `found` does mark the first call here.
    std::vector<std::vector<uint8_t>> logicalDrives() const
    {
        constexpr uint32_t Size = 9872;
        std::vector<std::vector<uint8_t>> found;
        std::vector<uint8_t> buffer(Size, 0);
        auto* info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
        tag_FSA_CONTAINER last{};
        while (found.size() < 1024 &&
               FsaGetContainerInfo2(handle_, 1, found.empty() ? nullptr : &last, info, Size) == FSA_STS_SUCCESS) {
            // Copied out because the next call writes its answer over `info` while it is told
            // where to go on from.
            last = info->container;
            found.push_back(buffer);
        }
        return found;
    }

    // INQUIRY page `page` of `device` through the raw SCSI pass-through.
    std::vector<uint8_t> inquiry(const FSA_STORAGE_DEVICE& device, uint8_t page) const
    {
        // An empty result means that the command failed, so a size check by the caller catches it
        // before any byte is read.
        std::vector<uint8_t> data(255, 0);
        const uint8_t cdb[6] = {0x12, 1, page, 0, 255, 0};
        return sendScsi(device, cdb, data) ? data : std::vector<uint8_t>();
    }

private:
    bool sendScsi(const FSA_STORAGE_DEVICE& device, const uint8_t (&cdb)[6], std::vector<uint8_t>& data) const;

    FSA_HANDLE handle_{};
    bool opened_ = false;
};

// `cdb` is taken as a reference to an array so that `sizeof cdb` is the 6 bytes of the command. As
// a plain pointer it would give the size of the pointer. Success takes both a good API status and
// a SCSI status of 0, since a command can be delivered and still be refused by the drive.
bool FirmwareHandle::sendScsi(const FSA_STORAGE_DEVICE& device, const uint8_t (&cdb)[6], std::vector<uint8_t>& data) const
{
    uint32_t transferred = 0, senseLength = 0, scsiStatus = 0, requestStatus = 0;
    unsigned char sense[32] = {};
    return FsaSendScsiCommand(handle_, &device, sizeof cdb, cdb, &transferred, data.data(),
                              static_cast<uint32_t>(data.size()), FSA_SCSI_DATA_IN, 1, &senseLength, sense,
                              sizeof sense, &scsiStatus, &requestStatus) == FSA_STS_SUCCESS &&
           scsiStatus == 0;
}

// Builds the machine named by the test parameter anew for each test. The tests then compare what
// the drives answer with `machine.spec`, the description it was built from.
class MachineCoherence : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test reads a machine
        // that was not built.
        ASSERT_TRUE(buildNamedMachine(GetParam(), sim.kernel(), machine, error)) << error;
    }
    // Declared before `machine`, and so destroyed after it: the machine goes before the
    // environment it was built into.
    Sim::Environment sim;
    BuiltMachine machine;
};

} // namespace

// Looks only at the description and sends no command. The other tests use member indexes and data
// member counts from it, so a bad description is best read from this test's failures first.
TEST_P(MachineCoherence, EveryLogicalDriveIsWhatItsMembersGiveAndFitsOnThem)
{
    for (const ControllerSpec& controller : machine.spec.controllers) {
        // Blocks taken on each drive, summed over every logical drive of every array of the
        // controller, so that overlapping arrays also show up as too much.
        std::vector<uint64_t> used(controller.drives.size(), 0);
        std::set<uint16_t> numbers;
        for (const ArraySpec& array : controller.arrays) {
            for (uint16_t spare : array.spares)
                EXPECT_EQ(array.drives.end(), std::find(array.drives.begin(), array.drives.end(), spare));
            for (const LogicalDriveSpec& ld : array.logicalDrives) {
                // Logical drive numbers must be unique within a controller, across its arrays; two
                // controllers may use the same one.
                EXPECT_TRUE(numbers.insert(ld.number).second) << controller.model << " logical drive " << ld.number;
                ASSERT_GT(dataMembers(ld.raidLevel, ld.members.size()), 0u) << ld.name;
                // With RAID 5 on three members two hold data, so 1000 blocks on each member must
                // make a logical drive of 2000.
                EXPECT_EQ(ld.memberBlocks * dataMembers(ld.raidLevel, ld.members.size()), logicalDriveBlocks(ld));
                for (uint16_t member : ld.members) {
                    // Fatal, because the member is used as an index into `used` just below.
                    ASSERT_LT(member, controller.drives.size());
                    EXPECT_NE(array.drives.end(), std::find(array.drives.begin(), array.drives.end(), member));
                    used[member] += ld.memberBlocks;
                }
            }
        }
        // 128 blocks of each drive stay free, the same number at which the firmware API test
        // starts its first extent. A drive of 1000000 blocks can give its members at most 999872.
        for (std::size_t n = 0; n < used.size(); ++n)
            EXPECT_LE(used[n] + 128, controller.drives[n].blocks) << controller.model << " drive " << n;
    }
}

TEST_P(MachineCoherence, NoTwoDrivesShareAnIdentity)
{
    // Both sets span the whole machine, so a drive may not share its serial number or name with
    // one on another controller or with an NVMe drive.
    std::set<std::string> serials;
    std::set<uint64_t> names;
    auto note = [&](const DriveSpec& drive) {
        EXPECT_TRUE(serials.insert(drive.serial).second) << drive.serial;
        EXPECT_TRUE(names.insert(drive.worldWideName).second) << drive.serial;
    };
    for (const ControllerSpec& controller : machine.spec.controllers)
        for (const DriveSpec& drive : controller.drives)
            note(drive);
    for (const DriveSpec& drive : machine.spec.nvmeDrives)
        note(drive);
}

TEST_P(MachineCoherence, AFrameworkDriveAnswersOneIdentityOverBmicScsiAndAta)
{
    unsigned index = 0;
    for (const ControllerSpec& controller : machine.spec.controllers) {
        // The cciss controllers, by their nodes; one behind aacraid answers
        // the same records through raw SRBs, which its end-to-end rows read.
        if (controller.family != ControllerFamily::Framework || controller.driver != FrameworkDriver::Cciss)
            continue;
        // The index moves on before the failure check because a failed controller still uses up
        // its node number. If the second of three fails, the third is still reached as c2.
        const std::string node = "/dev/cciss/c" + std::to_string(index++) + "d0";
        if (controller.failure != ControllerFailure::None)
            continue;
        for (uint16_t n = 0; n < controller.drives.size(); ++n) {
            const DriveSpec& drive = controller.drives[n];
            SCOPED_TRACE(controller.model + " drive " + std::to_string(n));
            namespace F = Sim::BmicField::PhysicalDevice;
            const std::vector<uint8_t> bmic = bmicIdentifyPhysical(node, n);
            // Every fixed offset below lies in this record, and an empty one from a failed command
            // must stop the test before they are read.
            ASSERT_EQ(F::Size, bmic.size());
            // The model field is laid out as in INQUIRY: 8 characters of vendor, then 16 of
            // product.
            EXPECT_EQ(drive.vendor, trimmed(&bmic[F::Model], 8));
            EXPECT_EQ(drive.product, trimmed(&bmic[F::Model + 8], 16));
            EXPECT_EQ(drive.firmware, trimmed(&bmic[F::FirmwareRevision], 8));
            uint64_t bmicName = 0;
            // The name is big-endian, its first byte the highest, while the block count further
            // down is little-endian and so is gathered from its last byte back.
            for (int i = 0; i < 8; ++i)
                bmicName = bmicName << 8 | bmic[F::Wwid + i];
            EXPECT_EQ(drive.worldWideName, bmicName);
            EXPECT_EQ(drive.serial, trimmed(&bmic[52], 40));
            uint64_t bmicBlocks = 0;
            for (int i = 7; i >= 0; --i)
                bmicBlocks = bmicBlocks << 8 | bmic[122 + i];
            EXPECT_EQ(drive.blocks, bmicBlocks);
            // Present and working unless it failed.
            EXPECT_EQ(drive.state == DriveState::Failed ? 0 : 3, bmic[103] & 3);
            // Its box and bay are its enclosure's number and its place there.
            for (std::size_t e = 0; e < controller.enclosures.size(); ++e) {
                const std::vector<uint16_t>& bays = controller.enclosures[e].drives;
                const auto at = std::find(bays.begin(), bays.end(), n);
                if (at == bays.end())
                    continue;
                // Box and bay both count from 1: the third drive listed in the second enclosure is
                // in box 2, bay 3. A drive in no enclosure has nothing to compare here.
                EXPECT_EQ(e + 1, bmic[114]);
                EXPECT_EQ(at - bays.begin() + 1, bmic[115]);
            }

            const std::vector<uint8_t> standard = inquiry(node, n, false, 0);
            ASSERT_GE(standard.size(), 36u);
            EXPECT_EQ(drive.vendor, trimmed(&standard[8], 8));
            EXPECT_EQ(drive.product, trimmed(&standard[16], 16));
            const std::vector<uint8_t> serial = inquiry(node, n, true, 0x80);
            ASSERT_GE(serial.size(), 4u + drive.serial.size());
            // In this page byte 3 is the length of the serial number, which starts at byte 4.
            EXPECT_EQ(drive.serial, trimmed(&serial[4], serial[3]));
            const std::vector<uint8_t> names = inquiry(node, n, true, 0x83);
            ASSERT_GE(names.size(), 16u);
            uint64_t naa = 0;
            // The page header and the header of the first descriptor take 4 bytes each, so the
            // eight bytes of the name start at byte 8.
            for (int i = 0; i < 8; ++i)
                naa = naa << 8 | names[8 + i];
            EXPECT_EQ(drive.worldWideName, naa);

            if (drive.interface == DriveInterface::Sata) {
                const std::vector<uint8_t> ata = ataIdentifyThroughScsi(node, n);
                ASSERT_EQ(512u, ata.size());
                // The serial number is in words 10 to 19 and the model in words 27 to 46. ATA
                // strings hold the two characters of each word swapped, so trimmed() would not
                // read them right.
                EXPECT_EQ(drive.serial, ataString(ata, 10, 10));
                EXPECT_EQ(drive.product, ataString(ata, 27, 20));
                uint64_t blocks = 0;
                // The block count is in words 100 to 103, the lowest word first, and word 100
                // starts at byte 200. Words 0x1000, 1, 0, 0 give 0x11000, or 69632 blocks.
                for (int i = 3; i >= 0; --i)
                    blocks = blocks << 16 | (ata[200 + 2 * i] | ata[201 + 2 * i] << 8);
                EXPECT_EQ(drive.blocks, blocks);
            }
        }
        // Each cage's enclosure processor follows the drives in the report.
        for (std::size_t e = 0; e < controller.enclosures.size(); ++e) {
            const std::vector<uint8_t> processor =
                inquiry(node, static_cast<uint16_t>(controller.drives.size() + e), false, 0);
            ASSERT_GE(processor.size(), 36u) << "enclosure " << e;
            // The low five bits are the device type, 0x0D for enclosure services; the mask drops
            // the qualifier above them.
            EXPECT_EQ(0x0D, processor[0] & 0x1F);
            // Its identify record names it as INQUIRY does, in its box.
            namespace F = Sim::BmicField::PhysicalDevice;
            const std::vector<uint8_t> record =
                bmicIdentifyPhysical(node, static_cast<uint16_t>(controller.drives.size() + e));
            ASSERT_EQ(F::Size, record.size());
            // The two answers are compared with each other here, not with a name from the
            // description.
            EXPECT_EQ(trimmed(&processor[8], 8), trimmed(&record[F::Model], 8));
            EXPECT_EQ(trimmed(&processor[16], 16), trimmed(&record[F::Model + 8], 16));
            // The same enclosure is counted from 1 in its box byte and from 0 in byte 1220.
            EXPECT_EQ(e + 1, record[114]);
            EXPECT_EQ(e, record[1220]);
        }
    }
}

// A framework logical drive's configuration record says its RAID level,
// its size and its extent on each member as the description gives them,
// its status the member being rebuilt, and its identify answer its name.
TEST_P(MachineCoherence, AFrameworkLogicalDriveIsConfiguredAsItsMembersGiveIt)
{
    struct Level {
        int raid;
        uint16_t mode;
    };
    // Pairs each RAID level with the value the configuration record holds for it. Levels 1 and 10
    // share the value 2. A level without a row fails the check after the lookup, so a machine that
    // uses a new level needs one here.
    const Level modes[] = {{0, 0}, {1, 2}, {10, 2}, {5, 3}, {6, 5}};
    unsigned index = 0;
    for (const ControllerSpec& controller : machine.spec.controllers) {
        // The cciss controllers, by their nodes; one behind aacraid answers
        // the same records through raw SRBs, which its end-to-end rows read.
        if (controller.family != ControllerFamily::Framework || controller.driver != FrameworkDriver::Cciss)
            continue;
        const std::string node = "/dev/cciss/c" + std::to_string(index++) + "d0";
        if (controller.failure != ControllerFailure::None)
            continue;
        for (const ArraySpec& array : controller.arrays) {
            // Where the next logical drive should start on each member. It begins at 0 for each
            // array and grows by the extent of each logical drive: extents of 1000 and 500 blocks
            // start at 0 and 1000. One offset serves all members, so the logical drives of an
            // array must lie on the same drives.
            uint64_t offset = 0;
            for (const LogicalDriveSpec& ld : array.logicalDrives) {
                SCOPED_TRACE(controller.model + " " + ld.name);
                const std::vector<uint8_t> config = bmicLogicalDriveRead(node, 0x50, ld.number, 1024);
                ASSERT_EQ(1024u, config.size());
                const auto mode = std::find_if(std::begin(modes), std::end(modes),
                                               [&](const Level& l) { return l.raid == ld.raidLevel; });
                ASSERT_NE(std::end(modes), mode);
                EXPECT_EQ(mode->mode, Sim::le16At(config.data(), 12));
                EXPECT_EQ(ld.members.size(), Sim::le16At(config.data(), 10));
                // Sizes and offsets are read here as 32-bit values, so a logical drive of 2^32
                // blocks or more could not match.
                EXPECT_EQ(logicalDriveBlocks(ld), Sim::le32At(config.data(), 74));
                EXPECT_EQ(offset, Sim::le32At(config.data(), 66));
                EXPECT_EQ(ld.memberBlocks, Sim::le32At(config.data(), 78));
                // A rebuilding drive names the member being rebuilt; any other none.
                const std::vector<uint8_t> status = bmicLogicalDriveRead(node, 0x12, ld.number, 1536);
                ASSERT_EQ(1536u, status.size());
                // 0xFFFF is the record's value for no member. It is replaced only if both the
                // logical drive and one of its members are rebuilding; a rebuilding member under a
                // logical drive in another state leaves it.
                uint16_t rebuilt = 0xFFFF;
                for (uint16_t member : ld.members)
                    if (ld.state == LogicalDriveState::Rebuilding &&
                        controller.drives[member].state == DriveState::Rebuilding)
                        rebuilt = member;
                EXPECT_EQ(rebuilt, Sim::le16At(status.data(), 1002));
                const std::vector<uint8_t> identify = bmicLogicalDriveRead(node, 0x10, ld.number, 512);
                ASSERT_EQ(512u, identify.size());
                EXPECT_EQ(ld.name, trimmed(&identify[30], 64));
                offset += ld.memberBlocks;
            }
        }
    }
}

// Through the firmware API, as the program reads them: each drive of an
// adapter answers its identity and size, each logical drive comes out of
// the container walk with its number, name, size and disk, its members on
// its drives one after the other. As on a drive the firmware builds, each
// member holds its data and its share of the 10 MB the firmware keeps of
// the drive, in whole megabytes, and the drive presents what its members
// hold less those 10 MB.
TEST_P(MachineCoherence, AFirmwareAdapterAnswersItsDrivesAndLogicalDrivesThroughTheFirmwareApi)
{
    unsigned index = 0;
    for (const ControllerSpec& controller : machine.spec.controllers) {
        if (controller.family != ControllerFamily::FirmwareApi)
            continue;
        // As with the cciss nodes, a failed adapter uses up its number, so the index moves on
        // before the failure check.
        const std::string name = "aac" + std::to_string(index++);
        if (controller.failure != ControllerFailure::None)
            continue;
        SCOPED_TRACE(controller.model);
        FirmwareHandle adapter(name);
        ASSERT_TRUE(adapter.opened());

        std::vector<FSA_STORAGE_DEVICE_INFO> drives = adapter.drives();
        // Fatal, because the drives walked are matched to the description by position, here and
        // again when the members are looked up.
        ASSERT_EQ(controller.drives.size(), drives.size());
        for (std::size_t n = 0; n < drives.size(); ++n) {
            const DriveSpec& drive = controller.drives[n];
            SCOPED_TRACE("drive " + std::to_string(n));
            // The identity is 24 characters padded with blanks and without an ending NUL, so it is
            // compared whole and by its size, padding included.
            EXPECT_EQ(field(drive.vendor, 8) + field(drive.product, 16),
                      std::string(reinterpret_cast<const char*>(drives[n].inquiryId), sizeof drives[n].inquiryId));
            // A failed drive is not ready: it shows no usable space.
            EXPECT_EQ(drive.state == DriveState::Failed ? 0 : drive.blocks, drives[n].blockCountLow);
            EXPECT_EQ(drive.state == DriveState::Failed ? 0u : 512u, drives[n].blockSize);
            const std::vector<uint8_t> serial = adapter.inquiry(drives[n].device, 0x80);
            ASSERT_GE(serial.size(), 4u + drive.serial.size());
            EXPECT_EQ(drive.serial, trimmed(&serial[4], serial[3]));
        }

        // Taken in one walk and matched in order: `listed` runs on across the arrays, so the
        // adapter must report the logical drives in the order of the description.
        std::vector<std::vector<uint8_t>> walked = adapter.logicalDrives();
        std::size_t listed = 0;
        // Counts within one adapter, so its first logical drive is expected as /dev/sda.
        unsigned disk = 0;
        for (const ArraySpec& array : controller.arrays) {
            // The first extent of an array starts 128 blocks into each member, and the others
            // follow it without a gap.
            uint64_t start = 128;
            for (const LogicalDriveSpec& ld : array.logicalDrives) {
                SCOPED_TRACE(ld.name);
                const uint64_t data = dataMembers(ld.raidLevel, ld.members.size());
                ASSERT_NE(data, 0u);
                // The 10 MB are divided among the data members and rounded up: three data members
                // give (10 + 2) / 3 = 4 MB each, two give 5. One megabyte is 2048 blocks of 512
                // bytes.
                const uint64_t shareMegabytes = (10 + data - 1) / data;
                uint64_t extent = ld.memberBlocks + shareMegabytes * 2048;
                // A RAID 6 member in whole units of the firmware's cycle.
                if (ld.raidLevel == 6) {
                    const uint64_t unit = uint64_t{Sim::aacRaid6MemberUnitMegabytes(ld.members.size())} * 2048;
                    // Rounds up to a whole unit. With a unit of 4 MB, or 8192 blocks, an extent of
                    // 20000 becomes 3 units, or 24576 blocks; one that is already a multiple stays
                    // as it is.
                    extent = (extent + unit - 1) / unit * unit;
                }
                ASSERT_LT(listed, walked.size());
                const auto* info = reinterpret_cast<const FSA_CONTAINER_INFO_EXTND*>(walked[listed++].data());
                EXPECT_EQ(ld.number, info->container.containerNumber);
                EXPECT_EQ(ld.name, trimmed(reinterpret_cast<const uint8_t*>(info->name), sizeof info->name));
                // With one data member the kept 10 MB cancel out, and the size is exactly the
                // member's data. With three, the shares come to 12 MB and only 10 are taken off,
                // so the drive shows 2 MB more than its description says.
                EXPECT_EQ((extent * data - 10 * 2048) * 512, info->size);
                EXPECT_EQ(512u, info->blockSize);
                EXPECT_EQ(diskNameOf(disk++), std::string(info->osDeviceName));
                ASSERT_EQ(ld.members.size(), info->numberOfElements);
                for (std::size_t m = 0; m < ld.members.size(); ++m) {
                    FSA_PARTITION member;
                    // Copied out because a record at a computed byte offset need not be aligned
                    // for its type.
                    std::memcpy(&member, reinterpret_cast<const uint8_t*>(info) + FsaContainerMemberOffset(m),
                                sizeof member);
                    EXPECT_EQ(drives[ld.members[m]].device.bus, member.device.bus) << "member " << m;
                    EXPECT_EQ(drives[ld.members[m]].device.target, member.device.target) << "member " << m;
                    EXPECT_EQ(start * 512, member.memberStart) << "member " << m;
                    EXPECT_EQ(extent * 512, member.memberSize) << "member " << m;
                }
                start += extent;
            }
        }
        // A logical drive the description does not have would be left over in the walk. For an
        // adapter without arrays this says that the walk found nothing.
        EXPECT_EQ(listed, walked.size());
    }
}

// A machine without NVMe drives passes without a check, as the loop has nothing to run over.
TEST_P(MachineCoherence, AnNvmeDriveAnswersItsIdentityOverTheAdminQueueAndInSysfs)
{
    for (std::size_t n = 0; n < machine.spec.nvmeDrives.size(); ++n) {
        const DriveSpec& drive = machine.spec.nvmeDrives[n];
        const std::string name = "nvme" + std::to_string(n);
        Platform::Kernel& kernel = Platform::current();
        const int fd = kernel.open(Platform::path("/dev/" + name), O_RDONLY);
        ASSERT_GE(fd, 0);
        std::vector<uint8_t> data(4096, 0);
        nvme_admin_cmd command{};
        // Opcode 0x06 is Identify, and the 1 in cdw10 asks for the controller's own data, which is
        // 4096 bytes long.
        command.opcode = 0x06;
        command.cdw10 = 1;
        command.addr = reinterpret_cast<uint64_t>(data.data());
        command.data_len = static_cast<uint32_t>(data.size());
        // Not fatal, so that the descriptor is closed below even when the command fails.
        EXPECT_EQ(0, kernel.ioctl(fd, NVME_IOCTL_ADMIN_CMD, &command));
        kernel.close(fd);
        // The serial number takes bytes 4 to 23 and the model bytes 24 to 63, both padded with
        // blanks. The model holds vendor and product in one string.
        EXPECT_EQ(drive.serial, trimmed(&data[4], 20));
        EXPECT_EQ(drive.vendor + " " + drive.product, trimmed(&data[24], 40));
        EXPECT_EQ(drive.serial + "\n", sim->readFile("/sys/class/nvme/" + name + "/serial"));
    }
}

INSTANTIATE_TEST_SUITE_P(NamedMachines, MachineCoherence,
                         testing::Values("mixed", "failing", "large-8", "large-100", "large-256", "framework-aac",
                                         "firmware-cage"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in the name
                             // of an instance, so "large-8" becomes "large_8". Two machine names
                             // must not become the same that way.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(MachineCatalog, NamesAreCheckedAndLargeMachinesGrowAsTheyShould)
{
    MachineSpec machine;
    std::string error;
    // A count has one spelling: large-8's machine is never reached as
    // another, and a count in range written otherwise is refused for its
    // leading zeros. A count that is no number is refused for that, not
    // for the range.
    const std::string range = "a large machine has from 8 to 256 drives: ";
    const std::string zeros = "a large machine's drive count is written without leading zeros: ";
    const std::string notANumber = "a large machine's drive count is not a number: ";
    const std::string form = " (large-N, N from 8 to 256)";
    // The rows also fix which complaint wins when several fit. Not being a number comes first, so
    // "large-0016x" is refused for that; then the range, as for "large-0300" and "large-00";
    // leading zeros are named only for a count in range, together with its right spelling.
    const std::pair<const char*, std::string> refused[] = {
        {"large-7", range + "large-7"},
        {"large-257", range + "large-257"},
        {"large-", notANumber + "large-" + form},
        {"large-8x", notANumber + "large-8x" + form},
        {"large-0016x", notANumber + "large-0016x" + form},
        {"large--8", notANumber + "large--8" + form},
        {"large-+8", notANumber + "large-+8" + form},
        {"large-99999999999", range + "large-99999999999"},
        {"large-1000", range + "large-1000"},
        {"large-0", range + "large-0"},
        {"large-00", range + "large-00"},
        {"large-0300", range + "large-0300"},
        {"large-08", zeros + "large-08 (large-8)"},
        {"large-016", zeros + "large-016 (large-16)"},
        {"large-0256", zeros + "large-0256 (large-256)"},
        {"tiny", "no simulated machine is called tiny"},
    };
    for (const auto& [bad, said] : refused) {
        // Cleared so that the text of the row before cannot stand in for a missing one.
        error.clear();
        EXPECT_FALSE(describeMachine(bad, machine, error)) << bad;
        EXPECT_EQ(error, said) << bad;
    }
    ASSERT_TRUE(describeMachine("large-256", machine, error));
    for (const ControllerSpec& controller : machine.controllers) {
        EXPECT_EQ(256u, controller.drives.size());
        EXPECT_EQ(32u, controller.arrays.size());
        std::size_t logical = 0;
        for (const ArraySpec& array : controller.arrays)
            logical += array.logicalDrives.size();
        EXPECT_EQ(64u, logical);
        // 256 drives fill ten enclosures of 24 and leave 16 for an eleventh.
        EXPECT_EQ(11u, controller.enclosures.size()); // one per 24 drives
    }
    ASSERT_TRUE(describeMachine("mixed", machine, error));
    // The order of these controllers matters beyond this test: the device walk tests take the one
    // at index 1 as their firmware-API adapter.
    ASSERT_EQ(3u, machine.controllers.size());
    EXPECT_EQ((std::vector<uint16_t>{6, 7, 9, 10}), unassignedDrives(machine.controllers[0]));
    EXPECT_TRUE(machine.controllers[2].hbaMode);
    EXPECT_EQ(1u, machine.nvmeDrives.size());
}

TEST(MachineCatalog, DataMembersFollowTheLevel)
{
    struct Case {
        int level;
        std::size_t members;
        unsigned data;
    };
    // A result of 0 marks a level and member count that do not go together. Level 1 takes two
    // members and not three, level 5 gives up one member and refuses two, level 6 gives up two and
    // refuses three, and level 10 keeps half and refuses five or two. An unknown level such as 7
    // gives 0 as well.
    const Case cases[] = {{0, 3, 3}, {1, 2, 1}, {1, 3, 0}, {5, 3, 2}, {5, 2, 0}, {6, 4, 2},
                          {6, 3, 0}, {10, 4, 2}, {10, 5, 0}, {10, 2, 0}, {7, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.data, dataMembers(c.level, c.members)) << c.level << "/" << c.members;
}
