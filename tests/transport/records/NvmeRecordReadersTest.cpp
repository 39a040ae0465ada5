/*
 * Feeds hand-built NVMe identify and health pages to the record readers, each time with a
 * different count of delivered bytes. The page in memory is always whole, so a reader that looked
 * past the count would return real values and fail the test. Texts may come back cut short, but
 * numbers come back whole or as zero.
 */
#include "transport/records/nvme/NvmeHealthLogLayout.h"
#include "transport/records/nvme/NvmeIdentifyControllerLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace Nvme = StructureLayouts::NvmeLayout;
using Bytes = std::vector<uint8_t>;

// Copies without a terminator or a bounds check; the caller makes sure the text fits.
void put(Bytes& data, std::size_t at, const std::string& text) { std::memcpy(data.data() + at, text.data(), text.size()); }

TEST(NvmeRecordReaders, IdentifyControllerTextsAreThoseDelivered)
{
    // Filled with spaces, the padding of these text fields, which the reader has to strip.
    Bytes data(Nvme::IdentifyController::RecordSize, ' ');
    put(data, 4, "S5GXNX0R123456");
    put(data, 24, "Sample NVMe SSD 1TB");
    put(data, 64, "7.2.22");
    struct Case {
        std::size_t delivered;
        const char* serial;
        const char* model;
        const char* firmware;
    } const cases[] = {
        {4096, "S5GXNX0R123456", "Sample NVMe SSD 1TB", "7.2.22"},
        {72, "S5GXNX0R123456", "Sample NVMe SSD 1TB", "7.2.22"},
        // Cut inside the revision, the model and the serial number.
        {67, "S5GXNX0R123456", "Sample NVMe SSD 1TB", "7.2"},
        {30, "S5GXNX0R123456", "Sample", ""},
        {10, "S5GXNX", "", ""},
        {0, "", "", ""},
    };
    // The cut follows from the offsets: 67 - 64 leaves "7.2", 30 - 24 leaves "Sample", 10 - 4
    // leaves "S5GXNX".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const Nvme::IdentifyController::Identity identity = Nvme::IdentifyController::read(data.data(), c.delivered);
        EXPECT_EQ(c.serial, identity.serialNumber);
        EXPECT_EQ(c.model, identity.modelNumber);
        EXPECT_EQ(c.firmware, identity.firmwareRevision);
    }
}

TEST(NvmeRecordReaders, HealthLogMembersReadZeroPastTheBytesDelivered)
{
    Bytes page(Nvme::HealthLog::RecordSize, 0);
    page[0] = 0x05;                   // spare and reliability warnings
    // Little-endian: 0x012C is 300.
    page[1] = 0x2C, page[2] = 0x01;   // 300 K
    page[5] = 104;                    // more than the rated life used
    for (int i = 0; i < 8; ++i)
        page[128 + i] = static_cast<uint8_t>(0x10 + i);
    page[136] = 0xFF;                 // above the low 64 bits of the hours
    // The hours need bytes 128 to 135, so 136 delivered suffice and 135 give 0.
    struct Case {
        std::size_t delivered;
        uint8_t warning;
        uint16_t kelvin;
        uint8_t used;
        uint64_t hours;
    } const cases[] = {
        {512, 0x05, 300, 104, 0x1716151413121110ull},
        {136, 0x05, 300, 104, 0x1716151413121110ull},
        {135, 0x05, 300, 104, 0},
        {6, 0x05, 300, 104, 0},
        {5, 0x05, 300, 0, 0},
        {2, 0x05, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const Nvme::HealthLog::Health health = Nvme::HealthLog::read(page.data(), c.delivered);
        EXPECT_EQ(c.warning, health.criticalWarning);
        EXPECT_EQ(c.kelvin, health.kelvin);
        EXPECT_EQ(c.used, health.percentageUsed);
        EXPECT_EQ(c.hours, health.powerOnHours);
    }
}

} // namespace
