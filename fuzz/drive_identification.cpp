// The identification of a drive behind a host bus adapter from outside:
// every answer the drive gives comes from the input. The first byte picks
// the way in:
//   bits 0-1  0 SCSI (INQUIRY, its pages, the rotation rate, READ
//             CAPACITY), 1 ATA (IDENTIFY DEVICE through SCSI pass-through),
//             2 NVMe of one namespace, 3 NVMe of several namespaces
//   bit 2     SCSI: a drive that is both (the NVMe form of its identity);
//             NVMe: the namespace's node also answers SCSI, as older
//             kernels translate
//   bit 3     SCSI: the capacity alone
// An NVMe drive's namespace identifier is the next four bytes (low byte
// first). Then each SCSI command is answered by a status byte (bit 0: CHECK
// CONDITION, its sense length and sense follow the data; bit 1: a residual
// count of the next two bytes is reported in place of the true one), a
// length of two bytes and that many bytes, cut to the command's room; each
// NVMe admin command by a status byte (bit 0: a failure whose NVMe status
// is the next two bytes), a length of two bytes and that many bytes. Zeros
// answer once the input runs out.
#include "common/records/ScsiStatusAndSenseKeys.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SimulatedKernel.h"
#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/drives/NvmeNamespaceNode.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/scsi/ScsiTarget.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Operations::DiscoverNonBrisnelPhysicalDrive;
using TransportTest::handleWith;
namespace Field = Core::SysMod::HandleField;

class InputScsiTarget : public Sim::ScsiTarget {
public:
    explicit InputScsiTarget(FuzzInput& input) : input_(input) {}

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        Sim::ScsiAnswer answer;
        const uint8_t status = input_.u8();
        if ((status & 2) != 0)
            answer.residualOverride = input_.u16();
        const std::size_t length = input_.u16();
        answer.dataIn = input_.bytes(std::min<std::size_t>(length, exchange.dataInLength));
        if ((status & 1) != 0) {
            answer.status = StructureLayouts::ScsiStatus::CheckCondition;
            answer.sense = input_.bytes(std::min<std::size_t>(input_.u8(), exchange.senseLength));
        }
        return answer;
    }

private:
    FuzzInput& input_;
};

std::shared_ptr<Sim::NvmeDevice> inputNvmeController(FuzzInput& input)
{
    auto controller = std::make_shared<Sim::NvmeDevice>();
    for (uint8_t opcode : {0x02, 0x06}) { // Get Log Page, Identify
        controller->on(opcode, [&input](const nvme_admin_cmd& command) {
            Sim::NvmeDevice::Answer answer;
            const uint8_t status = input.u8();
            if ((status & 1) != 0)
                answer.status = input.u16();
            const std::size_t length = input.u16();
            answer.data = input.bytes(std::min<std::size_t>(length, command.data_len));
            return answer;
        });
    }
    return controller;
}

Common::shared_ptr<Core::Device> driveOn(const std::string& handle, const std::string& nvmeHandle)
{
    return Common::shared_ptr<Core::Device>(new Schema::NonBrisnelPhysicalDrive(handle, nvmeHandle));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Sim::Kernel& kernel = fuzzKernel();
    FuzzInput input(data + 1, size - 1);
    const uint8_t way = data[0];
    auto target = std::make_shared<InputScsiTarget>(input);
    const bool nvme = (way & 2) != 0;
    if (!nvme) {
        kernel.addNode("/dev/sg0", std::make_shared<Sim::SgDevice>(target));
        const bool ata = (way & 1) != 0;
        const std::string handle = handleWith({{Field::UniqueKey, "/sys/block/sda"},
                                                {Field::NodePath, "/dev/sg0"},
                                                {Field::InterfaceType, ata ? "SCSIPT" : "SCSI"}});
        Common::shared_ptr<Core::Device> drive = driveOn(handle, handle);
        if (ata)
            DiscoverNonBrisnelPhysicalDrive::ReadSATADeviceInfo(drive);
        else
            DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, (way & 4) != 0, (way & 8) != 0);
        return 0;
    }
    const uint32_t low = input.u16();
    const uint32_t namespaceId = low | static_cast<uint32_t>(input.u16()) << 16;
    kernel.addNode("/dev/nvme0", inputNvmeController(input));
    kernel.addNode("/dev/nvme0n1",
                   std::make_shared<Sim::NvmeNamespaceNode>(
                       namespaceId, (way & 4) != 0 ? std::make_shared<Sim::SgDevice>(target) : nullptr));
    const std::string controller = handleWith(
        {{Field::UniqueKey, "/sys/nvme0"}, {Field::NodePath, "/dev/nvme0"}, {Field::DeviceType, "NVME_DEVICE"}});
    Common::shared_ptr<Core::Device> drive = driveOn(
        handleWith({{Field::UniqueKey, "/sys/block/nvme0n1"}, {Field::NodePath, "/dev/nvme0n1"},
                    {Field::InterfaceType, "NVME"}}),
        controller);
    DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(drive, (way & 1) != 0);
    return 0;
}
