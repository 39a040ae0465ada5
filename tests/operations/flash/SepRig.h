// Enclosure processors for the flash tests: behind a simulated controller
// (each one in the controller's physical device report as an enclosure
// processor, with its identify answer, and a simulated download target at
// its LUN address), or on a simulated CSMI host bus adapter (a download
// target at its SAS address). Each processor's framework node carries the
// identity its answers give. A product catalog of the tests' own rows is in
// use while a rig lives.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/flash/module/FlashModule.h"
#include "operations/flash/module/FlashProductInfo.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/SEP.h"
#include "tests/operations/flash/FlashRig.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/enclosures/EnclosureBufferTarget.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace FlashTest {

// Products of the tests, one per way of flashing.
inline const char* const Mode7Product = "VX-T7 SEP       ";
inline const char* const ModeEProduct = "VX-TE SEP       ";
inline const char* const ModeE256Product = "VX-TE256 SEP    ";
inline const char* const BinaryProduct = "VX-TEF BIN      ";
inline const char* const TextProduct = "VX-TEF TEXT     ";
inline const char* const RetryProduct = "VX-TEF RETRY    "; // reset after a flash error
inline const char* const ResetOptionProduct = "VX-TEF OPTION   ";
inline const char* const TextMatchProduct = "VX-TEF MATCH    ";
inline const char* const ShiftedProduct = "VX-TEF SHIFT    ";
inline const char* const NumberedProduct = "VX-TEF NUMBERED ";
inline const char* const FamilyProduct = "VX-E1200        "; // the family its aliases fold to
inline const char* const ZeroPieceProduct = "VX-TE ZERO      ";

inline const Operations::FlashProductRow TestRows[] = {
    {Mode7Product, {0x07, 0, 0, false, 1}, 0.02f},
    {ModeEProduct, {0x0E, 4096, 0, false, 255}, 0.02f},
    {ModeE256Product, {0x0E, 256, 0, false, 255}, 1.2f},
    {BinaryProduct, {0xEF, 0, 135000, false, 255}, 0.02f},
    {TextProduct, {0xEF, 0, 255000, false, 1}, 0.01f},
    {RetryProduct, {0xEF, 0, 375000, true, 255}, 0.0f},
    {ResetOptionProduct, {0xEF, 0, 135000, false, 255}, 0.02f},
    {TextMatchProduct, {0xEF, 0, 135000, true, 255}, 1.0f},
    {ShiftedProduct, {0xEF, 0, 135000, false, 255}, 0.02f},
    {NumberedProduct, {0xEF, 0, 135000, false, 255}, 0.02f},
    {FamilyProduct, {0xEF, 0, 135000, true, 1}, 0.02f},
    {ZeroPieceProduct, {0x0E, 0, 0, false, 255}, 0.0f},
};
inline const char* const TestResetOption[] = {ResetOptionProduct};
inline const char* const TestBinary[] = {BinaryProduct, RetryProduct, ResetOptionProduct, TextMatchProduct,
                                         ShiftedProduct, NumberedProduct, FamilyProduct};
inline const char* const TestTextMatch[] = {TextMatchProduct};
inline const char* const TestNumbered[] = {NumberedProduct};
inline const Operations::FlashProductCatalog TestCatalog = {
    TestRows, std::size(TestRows),
    {TestResetOption, std::size(TestResetOption)},
    {TestBinary, std::size(TestBinary)},
    {TestTextMatch, std::size(TestTextMatch)},
    ShiftedProduct,
    {TestNumbered, std::size(TestNumbered)},
};

// The tests' catalog and the any-processor switch on, for a scope.
struct TestProducts {
    TestProducts()
    {
        // The flash-error status of refused images.
        Interface::FlashMod::InitializeModule();
        Operations::useFlashProducts(&TestCatalog);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
    }
    ~TestProducts()
    {
        Operations::useFlashProducts(nullptr);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
    }
};

// What a processor reports of itself.
struct SepSpec {
    std::string product = BinaryProduct;
    std::string firmware = "1.00";
    std::string port = "1E";
    uint8_t box = 3;
    uint64_t wwid = 0x5000C50000000010ull;
    uint8_t pathPresentMap = 0;
    uint8_t activePath = 0;
    std::string pathPorts;         // two characters a path
    std::vector<uint8_t> pathBoxes;
};

inline std::string wwidText(uint64_t wwid)
{
    char text[20];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(wwid));
    return text;
}

// The identify-physical-drive answer of a processor.
inline std::vector<uint8_t> identifyOf(const SepSpec& spec)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    auto put = [&](std::size_t offset, const std::string& text) {
        std::memcpy(status.data() + offset, text.data(), text.size());
    };
    put(12, "SIMENCL ");
    put(20, spec.product);
    put(92, spec.firmware);
    put(112, spec.port);
    status[114] = spec.box;
    for (int i = 0; i < 8; ++i)
        status[142 + i] = static_cast<uint8_t>(spec.wwid >> (56 - 8 * i));
    status[1220] = 255;
    status[1736] = spec.pathPresentMap;
    status[1738] = spec.activePath;
    put(1739, spec.pathPorts);
    for (std::size_t i = 0; i < spec.pathBoxes.size() && i < 8; ++i)
        status[1755 + i] = spec.pathBoxes[i];
    return status;
}

inline void describe(Core::Device& sep, const SepSpec& spec)
{
    sep.Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", spec.product));
    sep.Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", spec.firmware));
    sep.Receive(Core::Attribute("ATTR_NAME_PORT", spec.port));
    if (spec.box != 0 && spec.box != 255)
        sep.Receive(Core::Attribute("ATTR_NAME_BOX", std::to_string(spec.box)));
    sep.Receive(Core::Attribute("ATTR_NAME_WWID", wwidText(spec.wwid)));
}

// Processors behind a healthy controller whose firmware downloads to them.
struct ControllerSeps {
    ControllerSeps() : tree(sim.kernel())
    {
        tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
        tree.controller->Receive(
            Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"));
        tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "1.00"));
    }

    static Sim::Address8 lunOf(uint16_t index)
    {
        const Sim::BmicController::ReportEntry entry = Sim::BmicControllerProfile::reportEntry(index, 6);
        Sim::Address8 lun{};
        std::copy(entry.begin(), entry.begin() + 8, lun.begin());
        return lun;
    }

    // The processor at device index `index` (from 128 up: past the drives).
    Common::shared_ptr<Schema::SEP> add(const SepSpec& spec, uint16_t index)
    {
        specs.push_back(spec);
        indexes.push_back(index);
        answer(specs.size() - 1, spec);
        report();
        auto target = std::make_shared<Sim::EnclosureBufferTarget>();
        tree.rig.model->attachLun(lunOf(index), target);
        targets.push_back(target);
        PhysicalDeviceIterator devices(*tree.controller);
        const std::string handle = devices.find(index);
        EXPECT_FALSE(handle.empty());
        auto sep = SchemaTest::attach(tree.controller->getDevicePtr(), SchemaTest::make<Schema::SEP>(handle));
        describe(*sep, spec);
        seps.push_back(sep);
        return sep;
    }
    Common::shared_ptr<Schema::SEP> add(const SepSpec& spec) { return add(spec, static_cast<uint16_t>(128 + seps.size())); }

    // What processor `n` answers to identify from now on.
    void answer(std::size_t n, const SepSpec& spec)
    {
        tree.rig.controller->setBlock(0x15, uint32_t(indexes[n] & 0xFF) << 24, static_cast<uint16_t>(indexes[n] & 0xFF00),
                                      identifyOf(spec));
    }
    // The report lists the processors still present.
    void report()
    {
        std::vector<Sim::BmicController::ReportEntry> entries;
        for (std::size_t n = 0; n < indexes.size(); ++n)
            if (n >= gone.size() || !gone[n])
                entries.push_back(Sim::BmicControllerProfile::reportEntry(indexes[n], 6));
        tree.rig.controller->setPhysicalDeviceReport(entries);
    }
    void vanish(std::size_t n)
    {
        gone.resize(indexes.size(), false);
        gone[n] = true;
        report();
    }
    // The BMIC requests of `opcode`.
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : tree.rig.controller->requests())
            if (request.opcode == opcode)
                found.push_back(request);
        return found;
    }

    TestProducts products;
    Sim::Environment sim;
    InfoTest::ControllerTree tree;
    std::vector<SepSpec> specs;
    std::vector<uint16_t> indexes;
    std::vector<bool> gone;
    std::vector<std::shared_ptr<Sim::EnclosureBufferTarget>> targets;
    std::vector<Common::shared_ptr<Schema::SEP>> seps;
};

// Processors on a simulated CSMI host bus adapter.
struct AdapterSeps {
    explicit AdapterSeps(const char* adapterType = "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA")
    {
        sim->addNode("/dev/mpt2ctl", hba);
        adapter->Receive(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", adapterType));
        SchemaTest::attach(root, adapter);
    }
    Common::shared_ptr<Schema::SEP> add(const SepSpec& spec)
    {
        const uint64_t address = 0x5ABCDEF000000001ull + seps.size();
        auto target = std::make_shared<Sim::EnclosureBufferTarget>();
        model->attachSas(Sim::sasAddress(address), target);
        targets.push_back(target);
        char handle[64];
        std::snprintf(handle, sizeof handle, "CSMI:0:%016llX", static_cast<unsigned long long>(address));
        auto sep = SchemaTest::attach(
            adapter->getDevicePtr(),
            SchemaTest::make<Schema::SEP>(TransportTest::handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {20, "3"}, {21, handle}})));
        describe(*sep, spec);
        seps.push_back(sep);
        return sep;
    }
    // The CSMI pause (true) and resume (false) requests, in order.
    std::vector<bool> pauses() const
    {
        std::vector<bool> found;
        for (const auto& record : hba->records())
            if (record.controlCode == 0xCC770031u || record.controlCode == 0xCC770032u)
                found.push_back(record.controlCode == 0xCC770031u);
        return found;
    }

    TestProducts products;
    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model = std::make_shared<Sim::StorageModel>();
    std::shared_ptr<Sim::CsmiHba> hba = std::make_shared<Sim::CsmiHba>(model);
    SchemaTest::DevicePtr root = SchemaTest::newRoot();
    Common::shared_ptr<Schema::HostBusAdapter> adapter = SchemaTest::make<Schema::HostBusAdapter>("hba");
    std::vector<std::shared_ptr<Sim::EnclosureBufferTarget>> targets;
    std::vector<Common::shared_ptr<Schema::SEP>> seps;
};

// A processor's answers to one WRITE BUFFER of the enclosure download
// record, up to and past the retries it allows: whether the command ends
// well, how many commands reach the processor and the pauses between them.
struct RetryCase {
    const char* name;
    std::deque<Sim::ScsiAnswer> answers;
    bool succeeds;
    std::size_t commands;
    uint64_t sleptMs;
};

inline std::vector<RetryCase> retryCases()
{
    using Target = Sim::EnclosureBufferTarget;
    return {
        {"10 unit attentions", std::deque<Sim::ScsiAnswer>(10, Target::unitAttention()), true, 11, 0},
        {"11 unit attentions", std::deque<Sim::ScsiAnswer>(11, Target::unitAttention()), false, 11, 0},
        {"12000 full task sets", std::deque<Sim::ScsiAnswer>(12000, Target::taskSetFull()), true, 12001, 12000 * 50},
        {"12001 full task sets", std::deque<Sim::ScsiAnswer>(12001, Target::taskSetFull()), false, 12001, 12001 * 50},
    };
}

// "mode:offset+length" of each WRITE BUFFER a processor received.
inline std::vector<std::string> writes(const Sim::EnclosureBufferTarget& target)
{
    std::vector<std::string> found;
    for (const auto& download : target.downloads) {
        char text[48];
        std::snprintf(text, sizeof text, "%02X:%u+%u", download.mode, download.offset, download.length);
        found.push_back(text);
    }
    return found;
}

} // namespace FlashTest
