// The volume of a disk that did not answer in a pass stays the volume the
// last pass that read it found: its key, its object and its values; when
// the disk answers again it is the same volume still.
#include "schema/volumes/StorageVolume.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";

// A disk that, while `hung`, lets every command run out its time-out.
class HangingDisk : public Sim::SimDisk {
public:
    bool hung = false;

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        if (!hung)
            return Sim::SimDisk::answer(exchange);
        Sim::ScsiAnswer late;
        late.takesMilliseconds = UINT32_MAX;
        return late;
    }
};

TEST(UnansweredVolume, KeepsTheKeyObjectAndValuesOfTheLastPassThatReadIt)
{
    DiscoveryTest::DiscoveryMachine machine;
    Sim::Kernel& k = machine.sim.kernel();
    DiscoveryTest::withoutMounts(k);
    const std::string ahci = DiscoveryTest::addAhciFunction(k);
    auto disk = std::make_shared<HangingDisk>();
    disk->inquiry.assign(96, 0);
    disk->vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x80};
    disk->vpdPages[0x80] = {0, 0x80, 0, 5, '1', '6', '0', '0', '0'};
    disk->blockCount = 64;
    const std::string host = Sim::addScsiHost(k, ahci + "/ata1", "host0", "ahci");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:0:0", "0"), {"sda", "64", "0", "ATA", "DISK", ""});
    k.addNode("/dev/sda", std::make_shared<Sim::SgDevice>(disk));

    struct Seen {
        std::string key;
        const Core::Device* object = nullptr;
        std::string blockSize;
    };
    auto volume = [&]() {
        machine.reenumerate();
        const auto volumes = machine.all(VolumeType);
        EXPECT_EQ(1u, volumes.size());
        Seen seen;
        if (!volumes.empty()) {
            seen.key = volumes.front()->toString();
            seen.object = volumes.front().get();
            seen.blockSize = volumes.front()->getValueFor("ATTR_NAME_BLOCK_SIZE");
        }
        return seen;
    };
    const Seen read = volume();
    ASSERT_NE(std::string::npos, read.key.find("SV:VSN_16000")) << read.key;
    ASSERT_EQ("512", read.blockSize);
    for (const bool hung : {true, true, false}) {
        SCOPED_TRACE(hung ? "the disk does not answer" : "the disk answers again");
        disk->hung = hung;
        const Seen again = volume();
        EXPECT_EQ(read.key, again.key);
        EXPECT_EQ(read.object, again.object);
        EXPECT_EQ(read.blockSize, again.blockSize);
    }
}

} // namespace
