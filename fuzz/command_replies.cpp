// Replies of devices and controllers from outside: every command the
// records below send is answered from the input (status, sense, data,
// residual, host and driver status, a failing ioctl), through the real
// dispatch paths: SG_IO on a generic disk, the cciss pass-through of an
// array controller, CSMI SSP, and the NVMe admin ioctl. The SCSI, ATA, NVMe
// and BMIC records decode what comes back; each BMIC command of the table is
// sent once and its answer converted.
#include "simulator/bmic/CissDevice.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/scsi/SgDevice.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SimulatedKernel.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"
#include "transport/commands/ATACommand.h"
#include "transport/bmic/BmicCommandTable.h"
#include "transport/bmic/BmicPayloadConversion.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/commands/NVMECommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/records/ModeParameterLayouts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Interface::SysMod::Command;

namespace {

// answer() indexes this with flags % sizeof Statuses, so the byte size stands in for the element
// count; that holds only while the elements are one byte wide.
constexpr uint8_t Statuses[] = {0x00, 0x02, 0x08, 0x18, 0x28, 0x40};

// The sg, cciss and CSMI nodes of a run all share one such target, so replies are cut from the
// input in the order commands arrive. A record that sends one command more or less shifts the
// bytes of every later reply.
class FuzzedTarget : public Sim::ScsiTarget {
public:
    explicit FuzzedTarget(FuzzInput& input) : input_(input) {}

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        // Held for the whole reply, so that two commands answered at once cannot interleave their
        // draws from the shared input.
        std::lock_guard<std::mutex> hold(mutex_);
        Sim::ScsiAnswer reply;
        const uint8_t flags = input_.u8();
        // The flag bits serve twice, as status index and as switches for the optional fields.
        // Flags 0x28 (40) give index 4, status 0x28, and because bits 0x08 and 0x20 are set a host
        // status byte and a 16-bit residual are drawn as well.
        reply.status = Statuses[flags % sizeof Statuses];
        if ((flags & 0x08) != 0)
            reply.hostStatus = input_.u8();
        if ((flags & 0x10) != 0)
            reply.driverStatus = input_.u8();
        if ((flags & 0x20) != 0)
            reply.residualOverride = input_.u16();
        // Both top bits are needed for a failing ioctl. Bit 0x40 alone only sets the command
        // status, so a failing reply draws a command status byte too.
        if ((flags & 0xC0) == 0xC0)
            reply.failErrno = 5; // EIO
        if ((flags & 0x40) != 0)
            reply.commandStatus = input_.u8();
        const size_t length = input_.u16();
        // Up to 16 bytes more than the command asked for are offered, so the dispatch paths also
        // meet a device that sends too much: a 255-byte read with a drawn length of 300 requests
        // 271 bytes from the input.
        reply.dataIn = input_.bytes(std::min<size_t>(length, exchange.dataInLength + 16));
        reply.sense = input_.bytes(input_.u8() % 64);
        return reply;
    }

private:
    // Not owned: the input must outlive every command sent to this target. The nodes holding the
    // target stay in the shared kernel after a run, until the next run replaces them.
    FuzzInput& input_;
    std::mutex mutex_;
};

void runScsiRecords(SCSIDevice& device)
{
    // Static storage keeps these large buffers off the stack, but it also carries their contents
    // from one run to the next, so a record that fails may leave older bytes in place.
    static unsigned char buffer[0x10000];
    static _StandardInquiry inquiry;
    static _VPD_PAGE_80 page80;
    static _VPD_PAGE_86 page86;
    static _VPD_PAGE_D0 pageD0;
    static _WLL_PAGE_36 wll;
    static _WLL_PAGE_2F_PARAM_0 smart0;
    static _WLL_PAGE_2F_PARAM_4 smart4;
    static READ_CAPACITY_10 capacity10;
    static READ_CAPACITY_16 capacity16;
    static MANUFACTURING_DIAGNOSTIC_INQUIRY_ID asic;
    static SWITCH_CONFIGURATION_PAGE switchPage;
    static Common::bitset<256> logPages;
    static Common::bitset<512> nvmeLogPages;
    ReportStandardInquiry{inquiry}(device);
    SCSIIdentify{buffer, 255}(device);
    VPDPage80{page80}(device);
    VPDPage86{page86}(device);
    VPDPageD0{pageD0}(device);
    VPDPage83 identification;
    identification(device);
    _VolumeIdentifier identifier{};
    VolumeIdentification{identifier}(device);
    SCSIRequestSense{buffer, 252}(device);
    SCSIModeSense modeSense{buffer, 0x200, 0x3F, 0};
    // The buffer is parsed only after a successful command, and only up to the smaller of the
    // request's final data length and the 0x200 bytes asked for.
    if (modeSense(device)) {
        // The first page of what came back, read as both pages the
        // volume measures.
        const std::size_t delivered = std::min<std::size_t>(modeSense.Request().dataLength, 0x200);
        const StructureLayouts::ModeParameterLayout::FirstPage page =
            StructureLayouts::ModeParameterLayout::firstPage(buffer, delivered, StructureLayouts::ModeParameterLayout::Header::Ten);
        (void)StructureLayouts::FormatDevicePageLayout::read(page);
        (void)StructureLayouts::RigidDiskGeometryPageLayout::read(page);
        (void)StructureLayouts::CachingPageLayout::read(page);
        // Touching the last byte of each page makes its claimed extent count. This relies on the
        // walk yielding no page of size zero, for which the index would land before the page.
        for (const StructureLayouts::ModeParameterLayout::Page& each :
             StructureLayouts::ModeParameterLayout::pages(buffer, delivered, StructureLayouts::ModeParameterLayout::Header::Ten))
            (void)each.bytes[each.size - 1];
    }
    ReadSupportedLogPages{logPages}(device);
    ReadNVMESupportedLogPages{nvmeLogPages}(device);
    ReadWLLPage{wll}(device);
    ReadWLLSmartPageParam0{smart0}(device);
    ReadWLLSmartPageParam4{smart4}(device);
    SCSIReadCapacity10{0, capacity10}(device);
    SCSIReadCapacity16{0, capacity16}(device);
    SCSIReportSupportedOpCodes{buffer, 0x1000, 0x28, 0, 0}(device);
    ReadExpanderAsicRevision{asic}(device);
    ReadSwitchConfiguration{switchPage}(device);
    TestUnitReady{}(device);
}

void runAtaRecords(ATADevice& device)
{
    // The results of these commands are ignored, and the sanitize accessors run even after a
    // failure, so they must cope with a record that holds no valid answer.
    ATAIdentify identify;
    identify(device);
    ATARequestSense sense;
    sense(device);
    ATAGetSanitizeStatus sanitize;
    sanitize(device);
    (void)sanitize.isFixedFormat();
    (void)sanitize.GetCount();
    (void)sanitize.GetLBA();
}

void runBmicTable(const std::string& handle, FuzzInput& input)
{
    static unsigned char payload[0x10000];
    for (const BmicTraitRecord& row : BmicCommandTable) {
        // Checked before each row, so the table is left as soon as the input is used up; the power
        // management conversion after the loop is then skipped as well.
        if (input.done())
            return;
        // Rows that declare more than the 64 KiB buffer are cut to it. Clearing just this many
        // bytes keeps one row's answer from showing through in the next.
        const uint32_t size = std::min<uint32_t>(row.payloadSize, sizeof payload);
        std::memset(payload, 0, size);
        BMICRequest request;
        request.transfer = TransferIn;
        request.opcode = row.code;
        request.data = payload;
        request.dataLength = size;
        unsigned char sense[32] = {};
        request.sense = sense;
        request.senseLength = sizeof sense;
        // The send may change request.dataLength, so it is capped again at the size prepared above
        // before the conversion trusts it.
        if (SendBMICCommand(handle, request))
            convertBmicPayload(row, payload, std::min<uint32_t>(request.dataLength, size), TransferIn);
    }
    // Works on whatever the last row left in the payload. The first drawn number is held to 0 to
    // 5999, far below the buffer's 65536 bytes.
    convertPowerManagementSample(payload, input.u16() % 6000, input.u8() & 1, input.u16(), input.u16());
}

void runNvmeRecords(const std::string& handle)
{
    ConcreteNVMEDevice device(handle);
    NVMEIdentifyController identify;
    identify(device);
    NVMEIdentifyNamespace space(1);
    uint64_t blocks = 0;
    uint32_t blockLength = 0;
    // The capacity is worked out only from a namespace answer that arrived; the controller
    // identify and the log page are sent regardless.
    if (space(device))
        space.capacity(blocks, blockLength);
    NVMEGetLogPage log;
    log(device);
}

std::string handleOf(std::initializer_list<std::pair<std::size_t, std::string>> fields)
{
    // Fields not named stay empty strings, and a field named twice keeps its last value. The index
    // is not checked, so it must be below HandleFieldCount.
    std::string table[Core::SysMod::HandleFieldCount];
    for (const auto& field : fields)
        table[field.first] = field.second;
    return Core::SysMod::toDeviceInfo(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    Sim::Kernel& kernel = fuzzKernel();
    auto target = std::make_shared<FuzzedTarget>(input);
    auto model = std::make_shared<Sim::StorageModel>();
    // These two addresses have to agree with the handles below: the all-zero one with the CISS
    // address, the SAS one with the end of the CSMI address. Change one side alone and the
    // commands no longer reach the target.
    model->attachLun(Sim::Address8{}, target);
    model->attachSas(Sim::sasAddress(0x5000C50000000001ull), target);
    kernel.addNode("/dev/sg2", std::make_shared<Sim::SgDevice>(target));
    kernel.addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));
    kernel.addNode("/dev/mpt2ctl", std::make_shared<Sim::CsmiHba>(model));
    auto nvme = std::make_shared<Sim::NvmeDevice>();
    // In the NVMe admin set these are Get Log Page and Identify, the commands runNvmeRecords
    // sends.
    for (uint8_t opcode : {uint8_t(0x02), uint8_t(0x06)}) {
        nvme->on(opcode, [&input](const nvme_admin_cmd& command) {
            Sim::NvmeDevice::Answer answer;
            const uint8_t flags = input.u8();
            answer.status = (flags & 1) != 0 ? input.u16() : 0;
            // Bits 1 and 2 must both be set for the ioctl to fail. Flags 7 therefore give a drawn
            // status together with the failure, flags 1 the status alone.
            if ((flags & 6) == 6)
                answer.failErrno = 5;
            // Unlike the SCSI replies, this data never exceeds the length the command asked for.
            answer.data = input.bytes(std::min<size_t>(input.u16(), command.data_len));
            return answer;
        });
    }
    kernel.addNode("/dev/nvme0", nvme);

    namespace Field = Core::SysMod::HandleField;
    const std::string generic = handleOf({{Field::UniqueKey, "/sys/target2"}, {Field::NodePath, "/dev/sg2"},
                                          {Field::AdapterKind, "5"}, {Field::InterfaceType, "SCSI"}});
    const std::string controller = handleOf({{Field::UniqueKey, "/sys/c0"}, {Field::NodePath, "/dev/cciss/c0d0"},
                                             {Field::AdapterKind, "0"}, {Field::Address, "CISS:0000000000000000"},
                                             {Field::DeviceType, "ARRAY_CONTROLLER"}});
    const std::string csmi = handleOf({{Field::UniqueKey, "/sys/h0"}, {Field::NodePath, "/dev/mpt2ctl"},
                                       {Field::AdapterKind, "2"}, {Field::Address, "CSMI:0:0:0:0:5000C50000000001"},
                                       {Field::DeviceType, "PHYSICAL_DRIVE"}});
    const std::string nvmeHandle =
        handleOf({{Field::UniqueKey, "/sys/nvme0"}, {Field::NodePath, "/dev/nvme0"}, {Field::AdapterKind, "4"}});

    const std::string* scsiHandles[] = {&generic, &controller, &csmi};
    // One byte picks the path for all SCSI records of the run; 4 gives index 1, the array
    // controller.
    ConcreteSCSIDevice scsi(*scsiHandles[input.u8() % 3]);
    runScsiRecords(scsi);
    // This byte is drawn after the SCSI replies, so its place in the input depends on how much
    // they consumed.
    ConcreteATADevice ata(input.u8() % 2 == 0 ? generic : controller);
    runAtaRecords(ata);
    runNvmeRecords(nvmeHandle);
    // Kept last because it goes on sending until the table or the input ends; records placed after
    // it could find no bytes left for their answers.
    runBmicTable(controller, input);
    return 0;
}
