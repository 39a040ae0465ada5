// A framework-family controller's answers to an array plan saved after its
// drives were replaced: a simulated controller with a RAID 5 array over
// three drives holding two logical drives one after the other answers
// every read of the logical-drive configuration (0x50), the logical-drive
// status (0x12), and the controller identify (0x11) and encryption status
// (0x1E) that the encryption check of a failed drive reads, from the input
// as each arrives (fuzz/InputBmicAnswers.h); the plan grows or shrinks its
// first drive (the first input byte) and is saved, each changed drive's
// configuration and status sensed, rewritten and sent back.
#include "fuzz/FuzzInput.h"
#include "fuzz/InputBmicAnswers.h"
#include "operations/config/plans/VirtualArray.h"
#include "tests/support/rigs/CreationRig.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Rig : ConfigTest::CreationRig {
    Rig()
    {
        says({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE"},
              {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000000"},
              {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "3"}});
        for (unsigned short n = 0; n < 3; ++n)
            drive(n, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        data = dataArray({0, 1, 2});
        set(*data, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"},
                    {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                    {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                    {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"}});
        for (unsigned short n = 0; n < 2; ++n)
            logicalDrive(data, n,
                         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                          {"ATTR_NAME_STRIPE_SIZE", "128"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                          {"ATTR_NAME_UNIQUE_ID", "LD-" + std::to_string(n)},
                          {"ATTR_NAME_DATA_OFFSET", std::to_string(1024 * n)},
                          {"ATTR_NAME_BLOCKS_PER_DRIVE", "1024"},
                          {"ATTR_NAME_USEABLE_BLOCKS", "2048"},
                          {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                          {"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "1"},
                          {"ATTR_NAME_BLOCK_SIZE", "512"},
                          {"ATTR_NAME_SECTORS", "1"}});
    }
    Common::shared_ptr<Schema::Array> data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t shape = input.u8();
    Rig rig;
    answerFromInput(*rig.bmic, input, {0x50, 0x12, 0x11, 0x1E});
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
    // Growing the first drive moves the second up; shrinking it moves
    // nothing: both write every changed drive.
    plan->Extend(0, (shape & 1) != 0 ? 3072 : 1024);
    plan->save(true);
    factory.dispose(plan);
    return 0;
}
