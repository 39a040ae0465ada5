/*
 * Checks how a SCSI command finds its way to a device, and the host services for time, host name
 * and driver probes. A command goes through the generic node at the device's address if sysfs or a
 * walk of the nodes finds one, and otherwise as a raw request through the adapter. The fixture
 * simulates both ways and records what each was sent, so a test can tell which was taken. Between
 * FsaConfigReadsBegin and FsaConfigReadsEnd the look-ups are remembered, until a command that may
 * write drops them.
 */
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "fsaapi/os/services/FaosServices.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "common/records/aacraid/AacRawSrbLayout.h"

#include "tests/fsaapi/TestTimeZone.h"
#include "common/records/aacraid/AacSrbStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <scsi/sg.h>
#include <string>
#include <time.h>

namespace {

namespace SrbStatus = StructureLayouts::AacLayout::SrbStatus;

namespace Srb = StructureLayouts::AacLayout::Srb;
namespace SrbReply = StructureLayouts::AacLayout::SrbReply;
// The offsets are taken from the record layouts by member name. Those of the reply count from the
// start of the reply, which lies in the same record right after the request.
constexpr size_t RequestCount = Srb::at("Count");
constexpr size_t ReplyStatus = SrbReply::at("Status");
constexpr size_t ReplySrbStatus = SrbReply::at("SrbStatus");
constexpr size_t ReplyScsiStatus = SrbReply::at("ScsiStatus");
constexpr size_t ReplyTransferred = SrbReply::at("DataTransferLength");
constexpr size_t ReplySenseSize = SrbReply::at("SenseSize");
constexpr size_t ReplySense = SrbReply::at("Sense");
// The padding is kept as a whole member because the handler below needs its size as well as its
// offset.
constexpr StructureLayout::Member ReplyPadding = SrbReply::field("reserved1");

// A SCSI generic node of one device address that answers SG_IO with a
// chosen masked status and residual count.
class SimGenericNode : public Sim::Device {
public:
    SimGenericNode(int host, int channel, int target, int lun) : id_{host, channel, target, lun} {}

    // It follows the simulator's convention: a failure returns -1 and puts the error number in the
    // reference argument.
    int ioctl(unsigned long request, void* argument, int& error) override
    {
        if (request == SG_GET_SCSI_ID) {
            // The count lets a test see how often the nodes were walked, since each walk has to
            // ask a node for its address.
            ++addressAsked;
            sg_scsi_id* id = static_cast<sg_scsi_id*>(argument);
            *id = sg_scsi_id{};
            id->host_no = id_[0];
            id->channel = id_[1];
            id->scsi_id = id_[2];
            id->lun = id_[3];
            return 0;
        }
        if (request == SG_IO) {
            sg_io_hdr_t* header = static_cast<sg_io_hdr_t*>(argument);
            // The header is copied before the answer is written into it, so the tests see it as
            // the caller sent it.
            sent.push_back(*header);
            header->masked_status = maskedStatus;
            // The masked status is the SCSI status shifted right by one, so 0x04 here becomes
            // 0x08, which is BUSY. Both forms are filled in to agree.
            header->status = static_cast<unsigned char>(maskedStatus << 1);
            header->resid = residual;
            header->sb_len_wr = 0;
            return 0;
        }
        error = ENOTTY;
        return -1;
    }

    // The order is host, channel, target, lun, the same as in the names of the sysfs entries.
    int id_[4];
    int addressAsked = 0;
    unsigned char maskedStatus = 0;
    int residual = 0;
    std::vector<sg_io_hdr_t> sent;
};

// The fixture joins a simulated machine and an adapter on SCSI host 4. A raw request is answered
// by the handler set here, and a test gets a generic node only if it adds one.
class OsScsiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host number has to match the 4 in the sysfs paths and in the nodes' addresses, or no
        // node would be found.
        adapter->m_osComm->scsiHostNumber = 4;
        adapter.adapter->setRawSrbHandler([this](Sim::Aac::Bytes record, int& error) {
            // The record is kept before the failure is decided, so a request that fails is
            // recorded too.
            rawRecords.emplace_back(record.data(), record.data() + record.size());
            if (rawError != 0) {
                error = rawError;
                return -1;
            }
            // The request's own count is its length, and the reply is written straight after it.
            const size_t reply = record.u32(RequestCount);
            record.u32(reply + ReplyStatus, rawReplyStatus);
            record.u32(reply + ReplySrbStatus, 1);
            record.u32(reply + ReplyScsiStatus, 2);
            record.u32(reply + ReplyTransferred, 512);
            record.u32(reply + ReplySenseSize, rawSenseSize);
            // The sense area full, and bytes in the padding after it that
            // are no sense.
            for (size_t i = 0; i < SrbReply::SenseRoom; ++i)
                record.u8(reply + ReplySense + i, static_cast<uint8_t>(0x70 + i));
            // 0xEE does not occur in the sense pattern, which runs from 0x70 to 0x8D, so a padding
            // byte copied by mistake can be recognised.
            for (size_t i = 0; i < ReplyPadding.size; ++i)
                record.u8(reply + ReplyPadding.offset + i, 0xEE);
            return 0;
        });
    }

    // Sense is asked for exactly when a buffer is given. The results go into the fixture's fields
    // and stay there until the next send, so check them before sending again.
    FSA_STATUS send(const FSA_STORAGE_DEVICE& device, std::vector<unsigned char> cdb, uint32_t direction,
                    unsigned char* sense = nullptr, uint32_t senseSize = 0)
    {
        return faos_SendScsiCommand(adapter.context.get(), &device, static_cast<uint32_t>(cdb.size()), cdb.data(),
                                    &transferred, data, sizeof data, direction, sense != nullptr, &senseLength, sense,
                                    senseSize, &scsiStatus, &requestStatus);
    }

    // The address kind stays 0, which means the controller's own numbering. The OS numbering needs
    // addressKind 1 and the os fields.
    static FSA_STORAGE_DEVICE controllerAddress(uint32_t bus, uint32_t target, uint32_t lun)
    {
        FSA_STORAGE_DEVICE device{};
        device.bus = bus;
        device.target = target;
        device.lun = lun;
        return device;
    }

    // The machine must be declared before the adapter, which is built on its kernel and is
    // destroyed first.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    std::vector<std::vector<unsigned char>> rawRecords;
    int rawError = 0;
    uint32_t rawReplyStatus = 0;
    uint32_t rawSenseSize = 40; // more sense than the reply holds
    unsigned char data[512] = {};
    uint32_t transferred = 0, senseLength = 0, scsiStatus = 0, requestStatus = 0;
};

TEST_F(OsScsiTest, ControllerBusZeroIsLookedUpAsOsChannelOne)
{
    // The device is on bus 0 for the controller, but the node answers for channel 1, because
    // channel 0 belongs to the containers.
    auto node = std::make_shared<SimGenericNode>(4, 1, 3, 0);
    sim->addFile("/sys/class/scsi_device/4:1:3:0/device/generic/dev", "21:5\n");
    sim->addNode("/dev/sg5", node);
    node->maskedStatus = 0x04; // busy
    // The residual is taken off the 512 bytes of the buffer, which leaves the 500 expected below.
    node->residual = 12;
    // The call succeeds although the device was busy: its return value covers the delivery, and
    // requestStatus carries the device's answer.
    ASSERT_EQ(send(controllerAddress(0, 3, 0), {0x12, 0, 0, 0, 36, 0}, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    ASSERT_EQ(node->sent.size(), 1u);
    EXPECT_EQ(node->sent[0].dxfer_direction, SG_DXFER_TO_FROM_DEV);
    EXPECT_EQ(node->sent[0].timeout, 60000u);
    EXPECT_EQ(requestStatus, SrbStatus::Busy);
    EXPECT_EQ(transferred, 500u);
    EXPECT_TRUE(rawRecords.empty());
}

TEST_F(OsScsiTest, NodesAreScannedWhenSysfsHasNoEntry)
{
    // The first node has another target, so the walk must ask its address and go on. Only SG_IO
    // fills the sent list, so that list stays empty.
    auto other = std::make_shared<SimGenericNode>(4, 1, 9, 0);
    auto wanted = std::make_shared<SimGenericNode>(4, 2, 1, 0);
    sim->addNode("/dev/sg0", other);
    sim->addNode("/dev/sg1", wanted);
    FSA_STORAGE_DEVICE device{};
    device.addressKind = 1; // the OS numbering
    device.osChannel = 2;
    device.osTarget = 1;
    ASSERT_EQ(send(device, {0, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA), FSA_STS_SUCCESS);
    EXPECT_TRUE(other->sent.empty());
    ASSERT_EQ(wanted->sent.size(), 1u);
    EXPECT_EQ(wanted->sent[0].dxfer_direction, SG_DXFER_NONE);
    EXPECT_EQ(requestStatus, SrbStatus::Success);
}

// Within one discovery the generic node of a device is looked up once
// (its sysfs entry read once) however many reads go to it; a command that
// may write looks it up again, as does every command outside a discovery.
TEST_F(OsScsiTest, ADiscoveryLooksEachGenericNodeUpOnce)
{
    const std::string entry = "/sys/class/scsi_device/4:1:3:0/device/generic/dev";
    // Both nodes answer for the same address, so the one that receives a command shows which
    // content of the sysfs entry was used.
    auto first = std::make_shared<SimGenericNode>(4, 1, 3, 0);
    auto second = std::make_shared<SimGenericNode>(4, 1, 3, 0);
    sim->addNode("/dev/sg5", first);
    sim->addNode("/dev/sg6", second);
    sim->addFile(entry, "21:5\n");
    const FSA_STORAGE_DEVICE drive = controllerAddress(0, 3, 0);
    const std::vector<unsigned char> inquiry = {0x12, 0, 0, 0, 36, 0};

    ASSERT_EQ(FsaConfigReadsBegin(adapter.handle()), FSA_STS_SUCCESS);
    ASSERT_EQ(send(drive, inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    sim->addFile(entry, "21:6\n"); // sysfs is not read again: the node found stands
    ASSERT_EQ(send(drive, inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    EXPECT_EQ(first->sent.size(), 2u);
    EXPECT_TRUE(second->sent.empty());
    // A command that may write ends what the discovery kept.
    ASSERT_EQ(send(drive, {0x00, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA), FSA_STS_SUCCESS);
    // The look-up was made afresh and read 21:6, so the command reached the second node.
    EXPECT_EQ(second->sent.size(), 1u);
    ASSERT_EQ(FsaConfigReadsEnd(adapter.handle()), FSA_STS_SUCCESS);

    // The discovery is over, so the changed entry must be read. A node kept from before would send
    // this command to the second one.
    sim->addFile(entry, "21:5\n");
    ASSERT_EQ(send(drive, inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    EXPECT_EQ(first->sent.size(), 3u);
    EXPECT_TRUE(rawRecords.empty());
}

// Without sysfs entries a discovery walks the generic nodes once: each
// node is asked its address once for all the devices looked up; a command
// that may write, or the end of the discovery, lets the next look-up walk
// them again.
TEST_F(OsScsiTest, ADiscoveryAsksEachGenericNodeItsAddressOnce)
{
    // The targets are 9, 1 and 2 on sg0, sg1 and sg2, so a look-up for target 2 has to pass all
    // three nodes.
    std::shared_ptr<SimGenericNode> nodes[] = {std::make_shared<SimGenericNode>(4, 1, 9, 0),
                                               std::make_shared<SimGenericNode>(4, 1, 1, 0),
                                               std::make_shared<SimGenericNode>(4, 1, 2, 0)};
    for (int n = 0; n < 3; ++n)
        sim->addNode("/dev/sg" + std::to_string(n), nodes[n]);
    const std::vector<unsigned char> inquiry = {0x12, 0, 0, 0, 36, 0};
    const auto asked = [&](int a, int b, int c) {
        return nodes[0]->addressAsked == a && nodes[1]->addressAsked == b && nodes[2]->addressAsked == c;
    };

    ASSERT_EQ(FsaConfigReadsBegin(adapter.handle()), FSA_STS_SUCCESS);
    ASSERT_EQ(send(controllerAddress(0, 2, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS); // the last node
    EXPECT_TRUE(asked(1, 1, 1));
    // Target 1 was passed on the first walk, so its node is known and no node is asked again.
    ASSERT_EQ(send(controllerAddress(0, 1, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    ASSERT_EQ(send(controllerAddress(0, 2, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    EXPECT_TRUE(asked(1, 1, 1));
    EXPECT_EQ(nodes[1]->sent.size(), 1u);
    EXPECT_EQ(nodes[2]->sent.size(), 2u);
    EXPECT_EQ(rawRecords.size(), 0u);

    // A command that may write: the walk is made again.
    ASSERT_EQ(send(controllerAddress(0, 1, 0), {0x00, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA), FSA_STS_SUCCESS);
    // The new walk stops at the node it wants: sg0 and sg1 are asked a second time and sg2 is not
    // reached.
    EXPECT_TRUE(asked(2, 2, 1));
    ASSERT_EQ(send(controllerAddress(0, 2, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    // The walk goes on from where it stopped. The addresses of sg0 and sg1 are still known, so sg2
    // alone is asked.
    EXPECT_TRUE(asked(2, 2, 2));
    ASSERT_EQ(FsaConfigReadsEnd(adapter.handle()), FSA_STS_SUCCESS);

    // Past the discovery every look-up walks.
    ASSERT_EQ(send(controllerAddress(0, 1, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    ASSERT_EQ(send(controllerAddress(0, 1, 0), inquiry, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    // Each of the two look-ups asks sg0 and sg1 and stops there, which takes both from 2 to 4 and
    // leaves sg2 at 2.
    EXPECT_TRUE(asked(4, 4, 2));
}

TEST_F(OsScsiTest, AtaSecurityFreezeAlwaysGoesThroughTheAdapter)
{
    // A working node is present at the address, so only the content of the command can be the
    // reason for the raw way.
    auto node = std::make_shared<SimGenericNode>(4, 1, 3, 0);
    sim->addFile("/sys/class/scsi_device/4:1:3:0/device/generic/dev", "21:5\n");
    sim->addNode("/dev/sg5", node);
    std::vector<unsigned char> cdb(12);
    // The command is picked out by its opcode 0xA1 together with 0xF4 in byte 9.
    cdb[0] = 0xA1;
    cdb[9] = 0xF4;
    unsigned char sense[18] = {};
    ASSERT_EQ(send(controllerAddress(0, 3, 0), cdb, FSA_SCSI_DATA_OUT, sense, sizeof sense), FSA_STS_SUCCESS);
    EXPECT_TRUE(node->sent.empty());
    ASSERT_EQ(rawRecords.size(), 1u);
    Sim::Aac::Bytes record(rawRecords[0]);
    EXPECT_EQ(record.size(), 120u);
    EXPECT_EQ(record.u32(4), 0u); // the controller's bus, as it numbers it
    EXPECT_EQ(record.u32(8), 3u);
    EXPECT_EQ(record.u32(20), 0x80u);
    // The reply starts at 68, so the remaining 52 of the 120 bytes are the reply.
    EXPECT_EQ(record.u32(24), 68u);
    EXPECT_EQ(record.u32(52), 1u);
    EXPECT_EQ(record.u32(64), 512u);
    // Three limits apply: the driver reports 40, the reply's area holds 30 and the caller's buffer
    // 18, and the smallest wins.
    EXPECT_EQ(senseLength, 18u); // cut to the caller's buffer
    EXPECT_EQ(sense[17], 0x70 + 17);
    EXPECT_EQ(scsiStatus, 2u);
    EXPECT_EQ(transferred, 512u);
}

TEST_F(OsScsiTest, RawRequestSenseIsTheDriversNeverItsPadding)
{
    // The reported size against what the reply's 30-byte area holds: a
    // report past the area yields the area, and the bytes after it stay
    // the caller's.
    const std::pair<uint32_t, uint32_t> rows[] = {{18, 18}, {30, 30}, {31, 30}, {32, 30}, {40, 30}, {0, 0}};
    for (const auto& [reported, copied] : rows) {
        rawSenseSize = reported;
        unsigned char sense[64];
        // The filler 0x55 is neither in the sense pattern nor the padding value, so an untouched
        // byte can be told from a copied one.
        std::memset(sense, 0x55, sizeof sense);
        ASSERT_EQ(send(controllerAddress(0, 1, 0), {0x03, 0, 0, 0, 64, 0}, FSA_SCSI_NO_DATA, sense, sizeof sense),
                  FSA_STS_SUCCESS);
        EXPECT_EQ(senseLength, copied) << reported;
        // With nothing copied, the index below would wrap around, as the count is unsigned.
        if (copied != 0) {
            EXPECT_EQ(sense[copied - 1], 0x70 + copied - 1) << reported;
        }
        // After 30 bytes, index 30 is where the first padding byte would land. The next check
        // covers the second.
        EXPECT_EQ(sense[copied], 0x55) << reported;
        EXPECT_EQ(sense[31], 0x55) << reported;
    }
}

TEST_F(OsScsiTest, RawRequestFailures)
{
    unsigned char sense[8];
    // A command of 20 bytes is longer than a raw request takes and is refused before the adapter
    // sees it.
    EXPECT_EQ(send(controllerAddress(0, 1, 0), std::vector<unsigned char>(20), FSA_SCSI_NO_DATA), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(faos_SendScsiCommand(adapter.context.get(), nullptr, 6, data, nullptr, nullptr, 0, 0, 1, nullptr, nullptr, 0,
                                   nullptr, nullptr),
              FSA_STS_BAD_PARAMETER); // sense wanted without a buffer
    EXPECT_TRUE(rawRecords.empty());
    EXPECT_TRUE(adapter.adapter->requests().empty());

    // Each row pairs the error of the ioctl and the status in the reply with the result. ENOTTY,
    // an ioctl the driver does not know, is kept apart from other errors, and a bad reply status
    // fails even when the ioctl succeeded.
    const std::pair<std::pair<int, uint32_t>, FSA_STATUS> rows[] = {
        {{ENOTTY, 0}, FSA_STS_NOT_IMPLEMENTED},
        {{EIO, 0}, FSA_STS_UX_IOCTL_FAILED},
        {{0, 3}, FSA_STS_FAILURE},
        {{0, 0}, FSA_STS_SUCCESS},
    };
    for (const auto& [failure, expected] : rows) {
        rawError = failure.first;
        rawReplyStatus = failure.second;
        EXPECT_EQ(send(controllerAddress(0, 1, 0), {0, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA, sense, sizeof sense), expected);
    }
    // A request without data is 12 bytes shorter than the 120 of the one with a buffer, as it has
    // no entry describing one.
    EXPECT_EQ(Sim::Aac::Bytes(rawRecords.back()).size(), 108u);
}

TEST(OsServicesTest, LocalBiasFollowsDaylightSavingTime)
{
    Sim::Environment sim; // the clock starts at 2026-01-01
    // In a POSIX zone text, -2 means two hours ahead of UTC. Summer time adds an hour and runs
    // from the last Sunday of March to the last Sunday of October.
    TestTimeZone zone("XST-2XDT,M3.5.0,M10.5.0/3");
    int64_t seconds = 0;
    int32_t bias = 0;
    ASSERT_EQ(faos_GetEpochTimeAndBias(0, &seconds, &bias), 0);
    EXPECT_EQ(bias, 120);
    // With a first argument of 0 the seconds are local time, already moved by the bias in minutes.
    // With 1 they are plain UTC and the bias is 0.
    EXPECT_EQ(seconds, sim->wallClock() + 120 * 60);
    // 181 days are January to June of 2026, so the clock stands at July 1. The clock counts
    // microseconds, and the product needs 64 bits.
    sim->advanceClock(uint64_t{181} * 86400 * 1000000); // July
    ASSERT_EQ(faos_GetEpochTimeAndBias(0, &seconds, &bias), 0);
    EXPECT_EQ(bias, 180);
    ASSERT_EQ(faos_GetEpochTimeAndBias(1, &seconds, &bias), 0);
    EXPECT_EQ(bias, 0);
    EXPECT_EQ(seconds, sim->wallClock());

    FAOS_TIME_INFO time{};
    faos_GetTime(1, &time);
    EXPECT_EQ(time.year, 2026);
    // Months count from 1 and the year is given in full, unlike the fields of struct tm.
    EXPECT_EQ(time.month, 7);
}

// The host's name is the kernel's answer (the simulated machine's own
// here), cut to the caller's buffer and to 256 characters.
TEST(OsServicesTest, HostNameIsTheKernelsCutToItsBuffer)
{
    Sim::Environment sim;
    wchar_t name[4];
    // On the way in the length is the room in characters, on the way out the characters written
    // without the terminator. Room for 4 gives 3 and the closing zero.
    uint32_t length = 4;
    EXPECT_EQ(faos_GetHostName(name, &length), 1);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::wstring(name), L"sim");
    wchar_t full[300];
    uint32_t fullLength = 300;
    faos_GetHostName(full, &fullLength);
    EXPECT_EQ(std::wstring(full), L"simulated-host");
    EXPECT_EQ(fullLength, 14u);

    sim->setHostName(std::string(280, 'h'));
    // The call before overwrote the length, so the room must be set again. At 300 it exceeds the
    // name's 280, which leaves the limit of 256 as the only cut.
    fullLength = 300;
    faos_GetHostName(full, &fullLength);
    EXPECT_EQ(fullLength, 256u);
    EXPECT_EQ(std::wstring(full), std::wstring(256, L'h'));
}

TEST(OsServicesTest, DriverProbesAndConstants)
{
    Sim::Environment sim;
    FsaTestAdapter adapter(sim.kernel());
    adapter->m_osComm->scsiHostNumber = 2;
    // The file is named after the host number, so it must agree with the one set above.
    sim->addFile("/proc/scsi/aacraid/2", "flags=SUPPORTED_JBOD|64BIT\n");
    EXPECT_EQ(faos_OsAndDriverSupport64BitLBA(adapter.context.get()), 1);
    EXPECT_TRUE(FsaBit(adapter->m_generalInfo.fsaFeatureFlags, 7));
    EXPECT_EQ(adapter->m_driverSupportsJbod, 1u);

    uint32_t status = 0;
    EXPECT_EQ(faos_GetVersionStatus(adapter.context.get(), &status), FSA_STS_SUCCESS);
    EXPECT_EQ(status, 2u); // the simulated driver has no version-matching ioctl
    // This context has no adapter opened behind it, so the call must report an invalid handle.
    FSAAPI_CONTEXT bare;
    EXPECT_EQ(faos_GetVersionStatus(&bare, &status), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(faos_GetOSType(), 5u);
    EXPECT_EQ(faos_GetOEMWithNoContext(), 1u);
}

} // namespace
