// Controller logs from outside, as the back end renders them from a
// simulated firmware-API adapter: the first byte picks the log, the rest is
// what the adapter answers for it (the drive error table in its new or old
// form, the dead-drive log, the NVRAM event log, the monitor archive, a
// hardware log), or the bytes handed to the renderer itself (the SSD-cache
// statistics, the serial console's dump chunks).
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SimulatedKernel.h"
#include "simulator/aac/physical/AacDriveLogs.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/AacDumpSources.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/services/AacNvram.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned long LogRoom = 1 << 20;

// One adapter at /dev/aac0 with the statistics, adapter-log, NVRAM event
// log and hardware-log features, and the controller object the back end
// opens on it; made once per process.
struct LogWorld {
    LogWorld() : kernel(fuzzKernel()), tree(kernel)
    {
        UtilFreeHandleResources();
        kernel.addDirectory("/var/log");
        doStorDebugInitialization(NEXLOR_TYPE_QOR);
        tree.addDriver();
        tree.addHost(3);
        adapter->model().options = (1u << 16) | (1u << 11) | (1u << 26);
        adapter->model().options2 |= (1u << 4) | 0x10;
        tree.addAdapter(0, adapter);
        logicalDrives = Sim::AacLogicalDriveModel::install(*adapter);
        FsaEnumAdaptersA(nullptr, "", this, collect);
        if (!found)
            std::abort();
        Ret ret(0);
        controller = new QorAdapter(&record, nullptr, 0, nullptr, &ret);
        if (ret.ReturnCode != 0)
            std::abort();
        controller->setFeature(featHardwareLog, 1);
    }

    static FSA_STATUS collect(FSA_STATUS event, _tagFSA_ADAPTER_ENUM_INFO* info, void* data)
    {
        auto* world = static_cast<LogWorld*>(data);
        if (event == FSA_ENUM_ADAPTER_FOUND && info != nullptr && !world->found) {
            world->record = *info;
            world->found = true;
        }
        return FSA_STS_SUCCESS;
    }

    Sim::Kernel& kernel;
    Sim::AacDriverTree tree;
    std::shared_ptr<Sim::AacAdapter> adapter = std::make_shared<Sim::AacAdapter>();
    std::shared_ptr<Sim::AacLogicalDriveModel> logicalDrives;
    Sim::AacDriveLogs driveLogs{*adapter};
    Sim::AacHardwareServices services{*adapter};
    Sim::AacDumpSources dumps{*adapter};
    Sim::AacNvram nvram{*adapter};
    _tagFSA_ADAPTER_ENUM_INFO record{};
    bool found = false;
    QorAdapter* controller = nullptr;
};

LogWorld& world()
{
    static LogWorld* made = new LogWorld();
    return *made;
}

void logOfType(LogWorld& w, int type, EnumHardwareType hardware = static_cast<EnumHardwareType>(1))
{
    static std::vector<char> buffer(LogRoom + 1);
    unsigned long size = LogRoom;
    w.controller->getControllerLog(static_cast<EnumLogTypeRequest>(type), buffer.data(), size, false, 0, hardware);
}

std::vector<uint32_t> words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 4 <= bytes.size() && out.size() < 4096; i += 4)
        out.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LogWorld& w = world();
    fuzzKernel();
    FuzzInput input(data, size);
    const unsigned log = input.u8() % 8;
    switch (log) {
    case 0: // the drive error table, new form
        w.driveLogs.oldEntries.clear();
        w.driveLogs.announcedTableSize = input.u16();
        w.driveLogs.table = input.bytes(size);
        logOfType(w, 0);
        break;
    case 1: // the drive error table, old form
        w.driveLogs.table.clear();
        w.driveLogs.oldEntries = input.bytes(size);
        logOfType(w, 0);
        break;
    case 2: // the dead-drive log
        w.driveLogs.deadCount = input.u16();
        w.driveLogs.deadHeader = input.bytes(32);
        w.driveLogs.deadHeader.resize(32, 0);
        w.driveLogs.deadEntries = input.bytes(size);
        logOfType(w, 5);
        break;
    case 3: { // the NVRAM event log as it is paged out
        w.nvram.announcedTotal = input.u16();
        w.nvram.log = input.bytes(size);
        static std::vector<char> buffer(LogRoom + 1);
        VStream stream(buffer.data(), LogRoom);
        unsigned long length = 0;
        w.controller->getEventLog(&stream, &length);
        break;
    }
    case 4: // the monitor archive
        w.dumps->encoding = input.u8() == 0 ? 0xFFFFFFFF : input.u8();
        w.dumps->announcedLogSize = input.u16();
        w.dumps->historyLog = input.bytes(size);
        logOfType(w, 8);
        break;
    case 5: { // a hardware log: backup unit, cache memory or NVSRAM
        const uint32_t hardware = 1 + input.u8() % 3;
        Sim::AacHardwareServices::HardwareLog record;
        record.version = input.u16();
        record.hardwareStatus = input.u8();
        record.logType = input.u8() % 3;
        const std::vector<uint8_t> rest = input.bytes(size);
        record.counters = words(rest);
        record.text.assign(rest.begin(), rest.end());
        w.services.hardwareLogs.clear();
        w.services.hardwareLogs[hardware] = record;
        logOfType(w, 17, static_cast<EnumHardwareType>(hardware));
        break;
    }
    case 6: { // the SSD-cache statistics of one logical drive and of all
        const unsigned drive = input.u8();
        const std::vector<uint8_t> stats = input.bytes(size);
        const char* bytes = stats.empty() ? "" : reinterpret_cast<const char*>(stats.data());
        for (int all = 0; all < 2; ++all) {
            char* text = nullptr;
            XMLWriter writer(&text);
            Ret ret(0);
            if (all != 0)
                w.controller->GetCacheXmlAllLD(bytes, stats.size(), &writer, ret);
            else
                w.controller->GetCacheXmlSingleLD(bytes, stats.size(), &writer, drive, ret);
        }
        break;
    }
    default: { // the serial console's dump, chunk by chunk
        static std::vector<char> buffer(4096);
        VStream stream(buffer.data(), buffer.size());
        while (!input.done()) {
            std::vector<uint8_t> chunk = input.bytes(1 + input.u8());
            chunk.push_back(0);
            QorAdapter::fsaUartDumpCallBack(reinterpret_cast<const char*>(chunk.data()), &stream);
        }
        break;
    }
    }
    return 0;
}
