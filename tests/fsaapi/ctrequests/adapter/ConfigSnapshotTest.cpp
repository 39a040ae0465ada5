/*
 * Checks how the configuration snapshot is built from an adapter's answers and kept in
 * m_qorIoConfig. The fixture installs four container handlers that describe physical devices,
 * logical devices and segments out of the fields phyDevs and logDevs. FsaGetQorIoConfig asks for
 * these and links them: logical devices to their parents, segments to their drives and drives back
 * to their segments. Tests change the fields, call useLists so that the logical devices are
 * listed, read again and inspect the result through snapshot().
 */
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// An adapter that describes itself as physical devices, logical devices
// and segments.
class ConfigSnapshotTest : public ::testing::Test {
protected:
    // The two counts can be set apart from the real number of segments, which lets a test make the
    // segment list, the logical device record or both claim more than is delivered.
    struct LogDev {
        // 0xFFFFFFFF stands for no parent and puts the device on the first level; other values put
        // it on the second.
        uint32_t parent;
        std::vector<uint32_t> segmentDevices; // the device of each segment
        uint32_t announcedSegments = 0;       // the answer's count, 0: as many as there are
        uint32_t recordedSegments = 0;        // the record's count, 0: as many as there are
    };

    // Answers longer than a small FIB's page go out in pages.
    static Sim::AacContainerAnswer inPages(Sim::AacContainerAnswer answer)
    {
        // The limit is exclusive: 13 segments make 8 + 13 * 32 = 424 bytes and stay in one FIB,
        // while 20 make 648 bytes and go out in two pages.
        if (answer.data.size() > 432) {
            answer.paging = Sim::AacContainerAnswer::Paging::FirstPageIn200;
            answer.pageSize = 432;
        }
        return answer;
    }

    // The handlers capture this and read the fields when a request arrives, so a test may change
    // devices or counts later without installing them again.
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        Sim::AacAdapter& a = *adapter.adapter;
        a.setContainerHandler(2, CT_GET_PHYDEV_LIST, [this](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            // A count word followed by one word per identifier; the size follows the real number
            // of devices even when announcedDevices claims more.
            answer.data.assign(4 + 4 * phyDevs.size(), 0);
            Sim::Aac::Bytes out(answer.data);
            out.u32(0, announcedDevices != 0 ? announcedDevices : static_cast<uint32_t>(phyDevs.size()));
            for (size_t i = 0; i < phyDevs.size(); ++i)
                out.u32(4 + 4 * i, phyDevs[i]);
            return inPages(std::move(answer));
        });
        a.setContainerHandler(2, CT_GET_PHYDEV_INFO, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            // Starts as not found and turns to 218 only when the identifier is in phyDevs, so an
            // unlisted device is refused.
            answer.ctStatus = 219;
            for (uint32_t id : phyDevs) {
                if (id != request.parameters[0])
                    continue;
                answer.ctStatus = 218;
                answer.data.assign(440, 0);
                Sim::Aac::Bytes out(answer.data);
                out.u32(8, id);
                // Both sizes derive from the identifier, which ties a value to its drive, and
                // generation makes a later read differ from an earlier one. The product needs 64
                // bits: 0x01000000 * 1000 is about 16.8 billion.
                out.u64(48, uint64_t{id} * 1000 + generation);
                out.u64(56, uint64_t{id} * 2000);
            }
            return answer;
        });
        a.setContainerHandler(2, CT_GET_LOGDEV_INFO, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            // This request reports its outcome in result2, where the device information above uses
            // ctStatus.
            answer.result2 = 219;
            auto found = logDevs.find(request.parameters[0]);
            // The record is given out only if the request also carries 218 in its third parameter.
            if (found != logDevs.end() && request.parameters[2] == 218) {
                answer.result2 = 218;
                answer.data = logDevRecord(found->first, found->second);
            }
            return answer;
        });
        a.setContainerHandler(2, CT_GET_LOGDEV_SEGMENT64_LIST, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            // Throws for an identifier that logDevs does not hold, so segments may be asked only
            // for devices that exist.
            const LogDev& logDev = logDevs.at(request.parameters[0]);
            answer.data.assign(8 + 32 * logDev.segmentDevices.size(), 0);
            Sim::Aac::Bytes out(answer.data);
            out.u32(4, logDev.announcedSegments != 0 ? logDev.announcedSegments
                                                     : static_cast<uint32_t>(logDev.segmentDevices.size()));
            for (size_t i = 0; i < logDev.segmentDevices.size(); ++i) {
                out.u64(8 + 32 * i, logDev.segmentDevices[i]);
                out.u64(16 + 32 * i, 0x1000 * (i + 1));
            }
            return inPages(std::move(answer));
        });
    }
    // Builds the 432-byte record with the identifier at 16, the parent at 52 and the segment count
    // at 56. A test also uses it to make an offline device.
    std::vector<unsigned char> logDevRecord(uint32_t id, const LogDev& logDev)
    {
        std::vector<unsigned char> record(432, 0);
        Sim::Aac::Bytes out(record);
        out.u32(16, id);
        out.u32(52, logDev.parent);
        out.u32(56, logDev.recordedSegments != 0 ? logDev.recordedSegments
                                                 : static_cast<uint32_t>(logDev.segmentDevices.size()));
        return record;
    }
    // Copies the identifiers in ascending order, as the map holds them. Call it again after each
    // change to logDevs, or the read works from the old list; offline devices are not touched.
    void useLists()
    {
        adapter->m_qorIoLists.available = true;
        adapter->m_qorIoLists.online.clear();
        for (const auto& entry : logDevs)
            adapter->m_qorIoLists.online.push_back(entry.first);
    }
    // m_qorIoConfig is null until a snapshot has been read, so call this only after
    // FsaGetQorIoConfig has got that far.
    FsaQorIoAdapterConfig& snapshot() { return *adapter->m_qorIoConfig; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    std::vector<uint32_t> phyDevs{0x01000000, 0x01000001, 0x01000002};
    uint32_t announcedDevices = 0;
    uint32_t generation = 0;
    std::map<uint32_t, LogDev> logDevs{
        {0x10, {0xFFFFFFFF, {0x01000000, 0x01000001}}},
        {0x11, {0xFFFFFFFF, {0x01000002, 0x00000099}}}, // the second segment's drive is not in the snapshot
        {0x20, {0x10, {}}},
        {0x21, {0x77, {0x01000001}}}, // a parent that is not there
    };
};

TEST_F(ConfigSnapshotTest, FullReadNestsLogicalDevicesAndTiesSegmentsToTheirDrives)
{
    useLists();
    // Offline devices are handed over as whole records, not as identifiers. This one names 0x10 as
    // its parent, so the missing link checked below is not due to a missing parent.
    std::vector<unsigned char> offline = logDevRecord(0x30, {0x10, {}});
    adapter->m_qorIoLists.offline.push_back(offline);
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    // The reference is used again after the second read, so that read has to refill the same
    // object and not replace it.
    FsaQorIoAdapterConfig& config = snapshot();
    ASSERT_EQ(config.m_phyDevs.size(), 3u);
    EXPECT_EQ(config.m_phyDevs[2]->id(), 0x01000002u);
    ASSERT_EQ(config.m_firstLevel.size(), 2u);
    ASSERT_EQ(config.m_secondLevel.size(), 3u);

    FsaQorIoLogDevInfo& first = *config.m_firstLevel[0];
    ASSERT_EQ(first.m_children.size(), 1u);
    EXPECT_EQ(first.m_children[0]->id(), 0x20u);
    EXPECT_EQ(config.m_secondLevel[1]->id(), 0x21u);
    EXPECT_EQ(config.m_secondLevel[1]->m_parent, nullptr);
    EXPECT_EQ(config.m_secondLevel[2]->id(), 0x30u);
    EXPECT_EQ(config.m_secondLevel[2]->m_parent, nullptr) << "offline devices get no nesting";

    ASSERT_EQ(first.m_segments.size(), 2u);
    EXPECT_EQ(first.m_segments[1]->m_phyDev, config.m_phyDevs[1].get());
    const FsaQorIoSegmentInfo& stray = *config.m_firstLevel[1]->m_segments[1];
    EXPECT_EQ(stray.m_phyDev, nullptr);
    EXPECT_EQ(config.m_phyDevs[1]->m_segments.size(), 2u); // from 0x10 and 0x21
    EXPECT_EQ(config.m_phyDevs[2]->m_segments.size(), 1u);

    // A second read after a change leaves nothing of the first.
    logDevs.erase(0x11);
    phyDevs.pop_back();
    useLists();
    adapter->m_qorIoLists.offline.clear();
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    EXPECT_EQ(config.m_phyDevs.size(), 2u);
    EXPECT_EQ(config.m_firstLevel.size(), 1u);
    EXPECT_EQ(config.m_secondLevel.size(), 2u);
    // Still two and not four: the links from drive to segment are rebuilt on each read, not added
    // to the old ones.
    EXPECT_EQ(config.m_phyDevs[1]->m_segments.size(), 2u);
}

TEST_F(ConfigSnapshotTest, CountsFromTheAdapterAreBounded)
{
    announcedDevices = 2000;
    useLists();
    logDevs.at(0x10).announcedSegments = 500; // more than its record announced
    EXPECT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_DEVICE_NOT_FOUND); // the unlisted identifiers
    size_t infoRequests = 0;
    for (const auto& request : adapter.adapter->containerRequests())
        infoRequests += request.subcommand == CT_GET_PHYDEV_INFO;
    // One small FIB carries 111 words of the list: past the three
    // identifiers they are the FIB's cleared bytes (an answer in one FIB
    // tells no length of its own), and device 0 is asked for once.
    EXPECT_EQ(infoRequests, 4u);
    // The refused device 0 sets the returned status but does not stop the read: the three real
    // drives and the logical devices are still there.
    EXPECT_EQ(snapshot().m_phyDevs.size(), 3u);
    // The segment list claims 500, but the record of 0x10 counts two, and the smaller number
    // holds.
    EXPECT_EQ(snapshot().m_firstLevel[0]->m_segments.size(), 2u);
}

// Lists that count more entries than they deliver, in pages or in one FIB:
// only the entries that arrived whole are taken (the zeroed rest would be
// device 0, asked for, and segments of it).
TEST_F(ConfigSnapshotTest, ListsTakeOnlyTheEntriesDelivered)
{
    // In bytes: 150 devices make 4 + 150 * 4 = 604, so two pages. In the last row 13 segments end
    // at byte 424 and leave 24 of 448, too few for a fourteenth.
    const struct {
        const char* name;
        uint32_t devices, announcedDevices; // the device list
        uint32_t segments, announcedSegments; // the segment list of 0x10 (its record counts as many)
    } cases[] = {
        {"device list in pages", 150, 400, 2, 0},
        {"segment list in pages", 3, 0, 20, 30},
        {"segment list filling one FIB", 3, 0, 13, 14}, // 8 + 13 * 32 bytes of 448
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        phyDevs.clear();
        for (uint32_t k = 0; k < c.devices; ++k)
            phyDevs.push_back(0x01000000 + k);
        announcedDevices = c.announcedDevices;
        // All segments lie on the second drive, so its own list has to grow to the same length as
        // that of the logical device.
        logDevs = {{0x10, {0xFFFFFFFF, std::vector<uint32_t>(c.segments, 0x01000001)}}};
        logDevs.at(0x10).announcedSegments = c.announcedSegments;
        // Raised together with the list's count; otherwise the record's smaller count would cut
        // the list first and the delivered length would not be tested.
        logDevs.at(0x10).recordedSegments = c.announcedSegments;
        useLists();
        adapter.adapter->clearRequests();
        EXPECT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
        size_t infoRequests = 0;
        for (const auto& request : adapter.adapter->containerRequests())
            infoRequests += request.subcommand == CT_GET_PHYDEV_INFO;
        // One request more would mean that a zeroed word had been taken for device 0.
        EXPECT_EQ(infoRequests, c.devices);
        EXPECT_EQ(snapshot().m_phyDevs.size(), c.devices);
        ASSERT_EQ(snapshot().m_firstLevel.size(), 1u);
        EXPECT_EQ(snapshot().m_firstLevel[0]->m_segments.size(), c.segments);
        EXPECT_EQ(snapshot().m_phyDevs[1]->m_segments.size(), c.segments);
    }
}

TEST_F(ConfigSnapshotTest, SingleReReadReplacesTheEntryInPlace)
{
    useLists();
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    FsaQorIoAdapterConfig& config = snapshot();
    // Kept for its address alone, to show that slot 0 holds a different object after the re-read.
    const FsaQorIoPhyDevInfo* old = config.m_phyDevs[0].get();
    generation = 7;
    ASSERT_EQ(FsaGetSinglePhyDevConfig(adapter.context.get(), 0x01000000, 1), FSA_STS_SUCCESS);
    ASSERT_EQ(config.m_phyDevs.size(), 3u);
    EXPECT_NE(config.m_phyDevs[0].get(), old);
    EXPECT_EQ(config.m_phyDevs[0]->reader().u64(PHYDEV_SLICE_SIZE), 0x01000000ull * 1000 + 7);
    EXPECT_EQ(config.m_phyDevs[1]->id(), 0x01000001u);
    // The links must follow the new object in both directions: the drive lists its segment again,
    // and the segment of 0x10 points to the new entry.
    ASSERT_EQ(config.m_phyDevs[0]->m_segments.size(), 1u);
    EXPECT_EQ(config.m_firstLevel[0]->m_segments[0]->m_phyDev, config.m_phyDevs[0].get());
    EXPECT_EQ(FsaGetSinglePhyDevConfig(adapter.context.get(), 0x01000000, 9), FSA_STS_SUCCESS);
    EXPECT_EQ(config.m_phyDevs.size(), 3u);
    // An identifier the adapter does not know comes back as an error.
    EXPECT_EQ(FsaGetSinglePhyDevConfig(adapter.context.get(), 0x05000000, 1), FSA_STS_DEVICE_NOT_FOUND);

    // The 64-bit slice sizes of a drive come from its snapshot record.
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << FSA_OPT3_64BIT_SLICES;
    adapter.adapter->setContainerHandler(2, CT_GET_SLICE_INFO, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.data.assign(32, 0);
        // The answer names the drive at offset 12, and that drive selects the snapshot record. The
        // 99 at offset 4 must not appear as the size.
        Sim::Aac::Bytes(answer.data).u32(12, 0x01000001);
        Sim::Aac::Bytes(answer.data).u32(4, 99);
        return answer;
    });
    // start begins at 5, so the 0 checked below must have been written by the call.
    uint64_t size = 0, maxSize = 0, start = 5;
    uint32_t handle = 0;
    CT_GetSliceInfo(adapter.context.get(), 2, &size, &maxSize, &start, &handle, nullptr, nullptr);
    EXPECT_EQ(handle, 0x01000001u);
    EXPECT_EQ(size, 0x01000001ull * 1000);
    EXPECT_EQ(maxSize, 0x01000001ull * 2000);
    EXPECT_EQ(start, 0u);
}

TEST_F(ConfigSnapshotTest, AdaptersWithoutTheSnapshotOrWithoutListsAreHandled)
{
    adapter->m_generalInfo.fsaSupportedOptions3 = 0;
    EXPECT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_NOT_SUPPORTED);
    // The missing option is noticed before a snapshot is created or a request is sent.
    EXPECT_EQ(adapter->m_qorIoConfig, nullptr);
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());

    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    EXPECT_EQ(snapshot().m_phyDevs.size(), 3u);
    EXPECT_TRUE(snapshot().m_firstLevel.empty()) << "without the lists only physical devices are read";
}

} // namespace
