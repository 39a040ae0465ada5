// A firmware-API controller's container descriptions from outside: the
// back end opens the simulated adapter of "mixed" (six drives, a RAID 5, a
// RAID 1 and a hot spare) and reads its channels and devices from the
// simulated firmware; then every container command of the spare and
// logical-drive phases (the global spares, the container descriptions with
// their cache settings, the logical drives made from them and each one's
// dedicated spares) is answered with a payload from the input, as the FIB
// comes back from the driver (fuzz/InputFibAnswer.h).
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InputFibAnswer.h"
#include "fuzz/SimulatedKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// The simulated adapter, built once per process.
struct AdapterWorld {
    AdapterWorld()
    {
        Sim::Kernel& kernel = fuzzKernel();
        UtilFreeHandleResources();
        doStorDebugInitialization(NEXLOR_TYPE_QOR);
        Sim::Machines::MachineSpec mixed;
        std::string error;
        if (!Sim::Machines::describeMachine("mixed", mixed, error))
            std::abort();
        Sim::Machines::MachineSpec spec;
        for (const Sim::Machines::ControllerSpec& controller : mixed.controllers)
            if (controller.family == Sim::Machines::ControllerFamily::FirmwareApi && !controller.hbaMode)
                spec.controllers.push_back(controller);
        machine = Sim::Machines::buildMachine(spec, kernel);
        if (machine.adapters.size() != 1)
            std::abort();
        FsaEnumAdaptersA(nullptr, "", this, collect);
        if (!found)
            std::abort();
    }

    static FSA_STATUS collect(FSA_STATUS event, _tagFSA_ADAPTER_ENUM_INFO* info, void* data)
    {
        auto* world = static_cast<AdapterWorld*>(data);
        if (event == FSA_ENUM_ADAPTER_FOUND && info != nullptr && !world->found) {
            world->record = *info;
            world->found = true;
        }
        return FSA_STS_SUCCESS;
    }

    Sim::Machines::BuiltMachine machine;
    _tagFSA_ADAPTER_ENUM_INFO record{};
    bool found = false;
};

AdapterWorld& world()
{
    static AdapterWorld* made = new AdapterWorld();
    return *made;
}

// Answers every container command with the input's next payload while it
// lives; the simulated firmware answers again after it.
class InputContainerAnswers {
public:
    InputContainerAnswers(Sim::AacAdapter& adapter, FuzzInput& input)
        : adapter_(adapter), kept_(adapter.fibHandler(Sim::Aac::ContainerCommand))
    {
        adapter_.setFibHandler(Sim::Aac::ContainerCommand,
                               [&input](Sim::Aac::Fib& fib) { answerFibFromInput(fib, input); });
    }
    ~InputContainerAnswers() { adapter_.setFibHandler(Sim::Aac::ContainerCommand, kept_); }
    InputContainerAnswers(const InputContainerAnswers&) = delete;
    InputContainerAnswers& operator=(const InputContainerAnswers&) = delete;

private:
    Sim::AacAdapter& adapter_;
    Sim::AacAdapter::FibHandler kept_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AdapterWorld& w = world();
    Sim::Kernel& kernel = fuzzKernel();
    // The back end's error and trace files start empty for every input:
    // appended to run after run they would grow without end.
    StorDebugDeleteAll();
    std::error_code ignored;
    std::filesystem::remove_all(kernel.root() + "/var/log", ignored);
    std::filesystem::create_directories(kernel.root() + "/var/log", ignored);
    doStorDebugInitialization(NEXLOR_TYPE_QOR);
    // Nor does the adapter keep the requests of earlier inputs.
    w.machine.adapters[0]->clearRequests();
    FuzzInput input(data, size);
    Ret ret(0);
    std::unique_ptr<QorAdapter> controller(new QorAdapter(&w.record, nullptr, 0, nullptr, &ret));
    if (ret.ReturnCode == 0) {
        QorAdapterChildBuilder build(*controller, ret);
        if (build.readGeneralInformation()) {
            build.enumerateChannels();
            if (build.enumerateEnclosures() && build.scanDevices()) {
                const QorDriveIndex::Scope drivesByAddress(controller.get());
                build.keyEnclosures();
                InputContainerAnswers answers(*w.machine.adapters[0], input);
                build.readGlobalSpares();
                if (build.readContainers() && build.createLogicalDrives())
                    build.readDedicatedSpares(build.created);
            }
        }
    }
    controller->deleteAllChildren();
    controller.reset();
    UtilFreeHandleResources();
    return 0;
}
