#include "simulator/machines/firmware/FirmwareAdapterServices.h"

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/logical/AacContainerPower.h"
#include "simulator/aac/services/AacKeptProperties.h"
#include "simulator/aac/services/AacPauseService.h"
#include "simulator/aac/services/AacPerformanceModes.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"

#include <memory>

namespace Sim {
namespace Machines {

namespace {

// Dynamic properties are answered and taken (supplement options, word 2).
constexpr unsigned DynamicPropertiesOption = 16;
// The adapter takes a user-defined performance mode (same word).
constexpr unsigned UserDefinedModeOption = 29;
// The performance-mode property: its presence bit and its field.
constexpr unsigned PerformanceModeProperty = 10;
constexpr size_t PresenceBytes = 4;

// The modes the adapter offers: default/dynamic, OLTP/database, big block
// bypass and user-defined; the parameter limits are read as modes 30
// (minimum values) and 31 (maximum values).
constexpr uint8_t DynamicMode = 0, DatabaseMode = 3, BigBlockMode = 11, UserMode = 29, MinimumValues = 30,
                  MaximumValues = 31;

void addPerformanceModes(AacAdapter& adapter)
{
    AacAdapterModel& model = adapter.model();
    model.options2 |= 1u << UserDefinedModeOption;
    model.performanceModes = (1u << DynamicMode) | (1u << DatabaseMode) | (1u << BigBlockMode) | (1u << UserMode);
    // The current mode is reported: default/dynamic.
    model.dynamicProperties[PresenceBytes + PerformanceModeProperty / 8] |= 1u << (PerformanceModeProperty % 8);
    auto modes = std::make_shared<AacPerformanceModes>(adapter);
    const auto record = &AacPerformanceModes::record;
    modes->define(DynamicMode, record(0x05, {16, 40, 2, 8, 8, 2, 2, 20, 20, 20, 20, 20}, 200));
    modes->define(DatabaseMode, record(0x03, {8, 30, 2, 4, 4, 1, 1, 10, 10, 10, 10, 10}, 100));
    modes->define(BigBlockMode, record(0x0C, {64, 80, 4, 16, 16, 4, 4, 40, 40, 40, 40, 40}, 800));
    modes->define(UserMode, record(0x0A, {50, 60, 4, 5, 6, 2, 3, 10, 11, 12, 13, 14}, 500));
    modes->define(MinimumValues, record(0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10));
    modes->define(MaximumValues, record(0, {100, 100, 8, 100, 100, 8, 8, 100, 100, 100, 100, 100}, 1000));
    // The adapter's handler holds the modes as long as the adapter lives.
    AacAdapter::FibHandler answer = adapter.fibHandler(Aac::ContainerCommand);
    adapter.setFibHandler(Aac::ContainerCommand, [modes, answer](Aac::Fib& fib) { answer(fib); });
}

// Power management of the drives (supplement options, word 3), reported
// through the power properties: the flags (12 and 13, in the byte at 92:
// drives spun down and their timers), the stay-awake period (14, and 18
// for the newer form that carries its switch and days) and the spin-up
// limits (15). All start off. Each logical drive takes its own timers,
// kept in its members' partition records, where its description reads
// them.
constexpr unsigned PowerManagementOption = 2;
constexpr unsigned PowerProperties[] = {12, 13, 14, 15, 18};
constexpr size_t PowerFlags = 92;
constexpr uint8_t DrivesSpinDown = 0x01, DriveTimers = 0x02;

void addPowerManagement(AacAdapter& adapter, AacPartitionTableModel& table)
{
    AacAdapterModel& model = adapter.model();
    model.options3 |= 1u << PowerManagementOption;
    for (unsigned property : PowerProperties)
        model.dynamicProperties[PresenceBytes + property / 8] |= static_cast<uint8_t>(1u << (property % 8));
    model.dynamicProperties[PowerFlags] = DrivesSpinDown | DriveTimers;
    AacContainerPower::install(adapter, &table);
}

// The adapter's SAS phys, each reporting its own number and no errors,
// nothing attached; an enclosure cabled to the adapter puts its own
// records in their place.
void addPhys(AacAdapter& adapter)
{
    AacSasPhyCounters phys(adapter);
    for (uint32_t phy = 0; phy < adapter.model().sasPorts; ++phy) {
        AacSasPhyCounters::Record record{};
        record[AacSasPhyCounters::PhyIdentifierAt] = static_cast<uint8_t>(phy);
        phys.set(phy, record);
    }
}

} // namespace

void addFirmwareAdapterServices(AacAdapter& adapter, AacPartitionTableModel& table)
{
    adapter.model().options2 |= 1u << DynamicPropertiesOption;
    AacContainerRouter router(adapter);
    AacKeptProperties::install(adapter);
    router.adopt({AacVmSetDynAdapProps});
    addPerformanceModes(adapter);
    router.adopt({AacPerformanceModes::GetParameters, AacPerformanceModes::SetParameters});
    addPowerManagement(adapter, table);
    addPhys(adapter);
    // It pauses and releases its I/O, as a rescan asks.
    AacPauseService::install(adapter);
}

} // namespace Machines
} // namespace Sim
