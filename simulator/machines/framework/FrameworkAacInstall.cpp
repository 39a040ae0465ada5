// A framework-family controller of a machine description behind the
// aacraid driver: its PCI function bound to aacraid with its SCSI host, the
// /dev/aacN node of that host, and the adapter behind it. The adapter
// answers the adapter and supplemental information FIBs with the virtual
// device through which its BMIC and SCSI commands go (a raw SRB to that
// bus, target and LUN reaches the controller), and the driver's revision
// check. A drive or cage processor is reached by its LUN address in a
// wrapped CSMI SSP buffer, a cage's expander by its SAS address in a
// wrapped CSMI SMP buffer, which it answers in full: phy n is cabled to
// the drive of bay n + 1, the phys after the bays are a wide port to the
// controller's initiator, and the last one is the cage processor's virtual
// phy.
//
// The controller's firmware takes only the FIBs of its own structure type
// (4); the firmware API's requests (type 1) are refused by the driver, so
// the firmware API counts no adapter at this node.
#include "simulator/machines/framework/FrameworkAacInstall.h"

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/machines/devices/CageDevices.h"
#include "simulator/machines/framework/FrameworkControllerParts.h"

#include <cerrno>
#include <cstdio>
#include <sys/sysmacros.h>

namespace Sim {
namespace Machines {

namespace {

// The bus, target and LUN of the controller's virtual device.
constexpr uint8_t VirtualBus = 3, VirtualTarget = 0, VirtualLun = 0;
constexpr uint8_t OwnStructType = 4;
constexpr std::size_t FibStructType = 6;
constexpr uint32_t SupplementAnswered = 1u << 16;
// The first SCSI host the aacraid adapters take.
constexpr unsigned FirstAacHost = 3;

// The node of the adapter as the driver presents it: every ioctl reaches
// the adapter, except a FIB of another structure type, which the
// controller does not take.
class OwnFibsOnly : public Device {
public:
    explicit OwnFibsOnly(std::shared_ptr<AacAdapter> adapter) : adapter_(std::move(adapter)) {}
    int ioctl(unsigned long request, void* argument, int& error) override
    {
        if (request == Aac::SendFib && argument != nullptr &&
            static_cast<const unsigned char*>(argument)[FibStructType] != OwnStructType) {
            error = EINVAL;
            return -1;
        }
        return adapter_->ioctl(request, argument, error);
    }
    void opened(int flags) override { adapter_->opened(flags); }
    void closed() override { adapter_->closed(); }

private:
    std::shared_ptr<AacAdapter> adapter_;
};

} // namespace

void addFrameworkAacController(const ControllerSpec& controller, unsigned index, unsigned minor, Kernel& kernel,
                               BuiltMachine& machine)
{
    char address[16];
    std::snprintf(address, sizeof address, "0000:%02x:00.0", 0x30 + minor);
    PciFunction function;
    function.address = address;
    function.device = frameworkPciDevice(controller.model, false);
    function.subsystemDevice = frameworkPciDevice(controller.model, true);
    function.driver = "aacraid";
    const std::string folder = addPciFunction(kernel, function);
    const unsigned host = FirstAacHost + minor;
    addScsiHost(kernel, folder, "host" + std::to_string(host), "aacraid");

    FrameworkControllerParts parts = buildFrameworkControllerParts(controller, index);
    parts.model->attachBtl(VirtualBus, VirtualTarget, VirtualLun, parts.bmic);

    auto adapter = std::make_shared<AacAdapter>();
    AacAdapterModel& model = adapter->model();
    model.options |= SupplementAnswered;
    model.typeText = controller.model;
    model.virtualBus = VirtualBus;
    model.virtualTarget = VirtualTarget;
    model.virtualLun = VirtualLun;
    auto passThrough = std::make_shared<AacRawSrb>(*adapter, parts.model);
    std::vector<std::shared_ptr<SimSmpExpander>> expanders;
    for (std::size_t cage = 0; cage < controller.enclosures.size(); ++cage) {
        if (controller.enclosures[cage].expanderAddress == 0)
            continue;
        expanders.push_back(cageExpander(controller, cage));
        passThrough->attachSmpExpander(expanders.back());
    }

    const dev_t number = makedev(AacMajor, minor);
    auto node = std::make_shared<OwnFibsOnly>(adapter);
    kernel.addCharacterDevice(number, node);
    kernel.addNode("/dev/aac" + std::to_string(minor), node, number);

    machine.frameworkControllers.push_back(parts.bmic);
    machine.frameworkConsoles.push_back(parts.console);
    machine.frameworkDrives.push_back(parts.drives);
    machine.frameworkEnclosureProcessors.push_back(parts.enclosureProcessors);
    machine.frameworkModels.push_back(parts.model);
    machine.frameworkExpanders.push_back(expanders);
    machine.frameworkAacAdapters.push_back(adapter);
    machine.frameworkPassThroughs.push_back(passThrough);
}

} // namespace Machines
} // namespace Sim
