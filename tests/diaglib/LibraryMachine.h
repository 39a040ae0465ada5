// A simulated machine for the diagnostics library: framework-family
// controllers built from machine descriptions (every protocol answering
// from one record), the library's state made afresh, and the process-wide
// framework settings it changes (allowed controllers, command cache) back
// at their start values before and after the test.
#pragma once

#include "common/text/CompoundList.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "diaglib/SDLGlobals.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/support/FreshFrameworkTree.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/cache/CommandCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DiagLibTest {

inline void resetProcessState()
{
    Interface::SysMod::Discovery::AllowedControllerPolicy::setPolicy(
        Interface::SysMod::Discovery::PolicyText::MaskTypeDisabled, Common::CompoundList(false));
    SetCommandCacheState(false);
    ClearModRootCache();
    KVXSDL_PRIVATE::SDLGlobals = KVXSDL_PRIVATE::_SDLGlobals();
    UtilFreeHandleResources();
    TestSupport::freshFrameworkTree();
}

// A framework-family controller of `model` ("Stellix A1", "Stellix A2",
// ...) with `drives` SAS drives and no arrays.
inline Sim::Machines::ControllerSpec frameworkController(const std::string& model, const std::string& serial,
                                                         unsigned drives = 2)
{
    Sim::Machines::ControllerSpec c;
    c.family = Sim::Machines::ControllerFamily::Framework;
    c.model = model;
    c.serial = serial;
    for (unsigned n = 0; n < drives; ++n) {
        Sim::Machines::DriveSpec d;
        d.vendor = "SIMVEND";
        d.product = "SIM SAS " + std::to_string(n);
        d.serial = serial.substr(0, 8) + "D" + std::to_string(n);
        d.firmware = "S001";
        d.worldWideName = 0x5000C50000000000ull + (std::hash<std::string>()(serial) & 0xFFFF) * 0x100 + n;
        d.blocks = 1172123568ull;
        c.drives.push_back(d);
    }
    return c;
}

class LibraryMachine : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    void build(const std::vector<Sim::Machines::ControllerSpec>& controllers)
    {
        Sim::Machines::MachineSpec spec;
        spec.name = "diaglib";
        spec.controllers = controllers;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
    }

    // The library's root copy.
    static Common::shared_ptr<Core::Device> root() { return KVXSDL_PRIVATE::SDLGlobals.m_pRoot; }

    // The BMIC requests of `opcode` that controller `index` received.
    std::size_t sent(std::size_t index, uint8_t opcode) const
    {
        std::size_t count = 0;
        for (const auto& request : machine.frameworkControllers[index]->requests())
            if (request.opcode == opcode)
                ++count;
        return count;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

} // namespace DiagLibTest

namespace DiagLibTest {

// The first device below `start` whose attribute has the value.
inline Common::shared_ptr<Core::Device> findBelow(const Common::shared_ptr<Core::Device>& start,
                                                  const std::string& name, const std::string& value)
{
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// A CSMI host bus adapter with nothing behind it, at /dev/mpt2ctl; the
// adapter discovery finds it once `plantCsmiAdapter` has put its handle
// among the adapters the command cache keeps.
inline std::shared_ptr<Sim::CsmiHba> addCsmiAdapter(Sim::Kernel& kernel)
{
    auto hba = std::make_shared<Sim::CsmiHba>(std::make_shared<Sim::StorageModel>());
    kernel.addNode("/dev/mpt2ctl", hba);
    return hba;
}

// Call while the command cache is on and after a discovery has filled its
// adapter lists.
inline void plantCsmiAdapter()
{
    g_modRootCacheState.csmiAdapters.push_back(
        TransportTest::handleWith({{0, "ABCD0072"}, {1, "ABCD3020"}, {3, "/sys/hba0"},
                                   {4, "/dev/mpt2ctl:CSMIDEVID:0"}, {5, "S:3"}, {11, "mpt2sas"},
                                   {15, "0000040000"}, {20, "3"}, {23, "CSMI_HBA"}}));
}

} // namespace DiagLibTest
