#include "tests/support/rigs/DiscoveryMachine.h"

#include "common/text/CompoundList.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/cache/CommandCache.h"

namespace DiscoveryTest {

namespace {

using Interface::SysMod::Discovery::AllowedControllerPolicy;

void resetProcessState()
{
    AllowedControllerPolicy::setPolicy(Interface::SysMod::Discovery::PolicyText::MaskTypeDisabled,
                                       Common::CompoundList(false));
    SetCommandCacheState(false);
    ClearModRootCache();
}

void collect(const Common::shared_ptr<Core::Device>& device, const std::string& type,
             std::vector<Common::shared_ptr<Core::Device>>& found)
{
    for (auto child = device->beginChild(); child != device->endChild(); ++child) {
        if ((*child)->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_TYPE) == type)
            found.push_back(*child);
        collect(*child, type, found);
    }
}

} // namespace

std::vector<uint8_t> SimController::opcodes() const
{
    std::vector<uint8_t> sent;
    for (const auto& request : bmic->requests())
        sent.push_back(request.opcode);
    return sent;
}

template <class T>
std::vector<T> SimController::valuesOf(uint8_t opcode, T Sim::BmicController::Request::*member) const
{
    std::vector<T> values;
    for (const auto& request : bmic->requests())
        if (request.opcode == opcode)
            values.push_back(request.*member);
    return values;
}

std::vector<uint16_t> SimController::indexesOf(uint8_t opcode) const
{
    return valuesOf(opcode, &Sim::BmicController::Request::driveIndex);
}

std::vector<uint32_t> SimController::parametersOf(uint8_t opcode) const
{
    return valuesOf(opcode, &Sim::BmicController::Request::parameter);
}

DiscoveryMachine::DiscoveryMachine()
{
    registerModule();
    resetProcessState();
    m_root = (new Schema::ModRoot())->getDevicePtr();
}

DiscoveryMachine::~DiscoveryMachine() { resetProcessState(); }

SimController& DiscoveryMachine::addController(const std::map<std::size_t, std::string>& fields)
{
    const std::string n = std::to_string(controllers.size());
    auto controller = std::make_unique<SimController>();
    controller->model = std::make_shared<Sim::StorageModel>();
    controller->luns = std::make_shared<Sim::LogicalReportBmicController>();
    controller->bmic = controller->luns;
    controller->ciss = std::make_shared<Sim::CissDevice>(controller->model);
    controller->model->attachLun(Sim::Address8{}, controller->bmic);
    const std::string node = "/dev/cciss/c" + n + "d0";
    sim->addNode(node, controller->ciss);

    namespace Field = Core::SysMod::HandleField;
    std::string record[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(
        TransportTest::bmicControllerHandle("/sys/devices/pci0000:00/0000:0" + n + ":00.0", node), record);
    record[Field::Slot] = "UNKNOWN";
    record[Field::SerialNumber] = "SERIAL" + n;
    record[Field::Status] = "OK";
    record[Field::AdapterDriverName] = "cciss";
    record[Field::DriverVersion] = "3.2.4";
    record[Field::IoBypass] = "NO";
    record[Field::PciLocation] = "00000" + n + "0000";
    for (const auto& field : fields)
        record[field.first] = field.second;
    controller->handle = Core::SysMod::toDeviceInfo(record);
    Sim::BmicControllerProfile().applyTo(*controller->bmic);
    controllers.push_back(std::move(controller));
    return *controllers.back();
}

void DiscoveryMachine::plantAdapters()
{
    SetCommandCacheState(true);
    g_modRootCacheState.controllers.clear();
    for (const auto& controller : controllers)
        g_modRootCacheState.controllers.push_back(controller->handle);
    g_modRootCacheState.filled = true;
}

Core::Device::ResultList DiscoveryMachine::reenumerate() { return reenumerate(m_root); }

Core::Device::ResultList DiscoveryMachine::reenumerate(Common::shared_ptr<Core::Device> device)
{
    return device->Reenumerate(Core::Device::ReenumeratePredicate());
}

std::vector<Common::shared_ptr<Core::Device>> DiscoveryMachine::children(const Common::shared_ptr<Core::Device>& device,
                                                                         const std::string& type)
{
    std::vector<Common::shared_ptr<Core::Device>> found;
    for (auto child = device->beginChild(); child != device->endChild(); ++child)
        if ((*child)->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_TYPE) == type)
            found.push_back(*child);
    return found;
}

std::vector<Common::shared_ptr<Core::Device>> DiscoveryMachine::all(const std::string& type) const
{
    std::vector<Common::shared_ptr<Core::Device>> found;
    collect(m_root, type, found);
    return found;
}

const Core::OperationReturn* firstFailure(const Core::Device::ResultList& results)
{
    for (const Core::OperationReturn& result : results)
        if (!result)
            return &result;
    return nullptr;
}

} // namespace DiscoveryTest
