// Setting a controller's or a port's mode on the simulated controller: the
// filter's refusals, the modes offered, the NVRAM switch of a controller
// without mixed support, each port's connector-mode entry, the ganged
// writes of the other ports of dual-domain drives, the refusal of HBA mode
// for a port holding a configuration, and the failures.
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/config/controller/WriteSetPortMode.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Raid = "ATTR_VALUE_PORT_MODE_BRISNEL";
constexpr const char* Hba = "ATTR_VALUE_PORT_MODE_HBA";
constexpr const char* Mixed = "ATTR_VALUE_PORT_MODE_MIXED";
constexpr std::size_t NvramFlags = 123, ConnectorMode = 207;
constexpr uint8_t SetParameters = 0x63, SenseParameters = 0x64;

struct Rig : ConfigTest::ControllerRig {
    Rig()
    {
        block = std::vector<uint8_t>(512, 0);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 5 + 3);
        std::fill_n(block.begin() + ConnectorMode, 16, 0);
        bmic->setBlock(SenseParameters, block);
    }
    void mixedSupport() { says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}}); }
    // A port of connection number `number` in `mode`.
    DevicePtr port(unsigned number, const char* mode = Raid, const Attributes& more = {})
    {
        auto made = SchemaTest::attach(controller->getDevicePtr(),
                                       SchemaTest::make<Schema::Port>("c", static_cast<unsigned short>(number)));
        set(*made, {{"ATTR_NAME_PORT_CONNECTION_NUMBER", std::to_string(number)},
                    {"ATTR_NAME_PORT_NAME", std::to_string(number + 1) + "I"},
                    {"ATTR_NAME_PORT_MODE", mode}});
        set(*made, more);
        return made->getDevicePtr();
    }
    // Unassigned drive `number` on `port`, its phys attached to the ports
    // listed.
    DevicePtr driveOn(const DevicePtr& port, unsigned short number, std::vector<int> phys,
                      const Attributes& more = {})
    {
        phys.resize(4, 255);
        Attributes attributes = {{"ATTR_NAME_PORT", port->getValueFor("ATTR_NAME_PORT_NAME")},
                                 {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}};
        for (std::size_t i = 0; i < 4; ++i)
            attributes.push_back({"ATTR_NAME_DRIVE_CONNECTOR_PHY" + std::to_string(i), std::to_string(phys[i])});
        attributes.insert(attributes.end(), more.begin(), more.end());
        DevicePtr made = drive(number, attributes)->getDevicePtr();
        link(port, made);
        return made;
    }
    static void link(const DevicePtr& port, const DevicePtr& device)
    {
        for (const auto& pair : {std::make_pair(port, device), std::make_pair(device, port)}) {
            Common::shared_ptr<Core::DeviceAssociation> association =
                pair.first->hasAssociation("ASSOCIATION_PORT_DEVICE")
                    ? pair.first->getAssociation("ASSOCIATION_PORT_DEVICE")
                    : Common::shared_ptr<Core::DeviceAssociation>(
                          new Core::DeviceAssociation("ASSOCIATION_PORT_DEVICE"));
            association->receive(pair.second);
            pair.first->receive(association);
        }
    }
    Core::FilterReturn filter(const DevicePtr& device)
    {
        return Operations::WriteSetPortMode().pFilter()->applyImpl(device);
    }
    std::vector<std::string> offered(const DevicePtr& device)
    {
        return ConfigTest::capabilityLines(*Operations::WriteSetPortMode().getCapabilityPtr(device));
    }
    template <class Device>
    Core::OperationReturn perform(Device& device, const char* mode)
    {
        Operations::WriteSetPortMode operation;
        if (mode != nullptr)
            ConfigTest::setArguments(operation, {{"ATTR_NAME_PORT_MODE", mode}});
        return operation.visit(device);
    }
    Core::OperationReturn performOn(const DevicePtr& port, const char* mode)
    {
        return perform(dynamic_cast<Schema::Port&>(*port), mode);
    }
    // The connector-mode table of each parameter write, in order.
    std::vector<std::vector<int>> writtenTables() const
    {
        std::vector<std::vector<int>> tables;
        for (const auto& request : sent(SetParameters))
            tables.emplace_back(request.dataOut.begin() + ConnectorMode, request.dataOut.begin() + ConnectorMode + 16);
        return tables;
    }
    static std::vector<int> table(std::initializer_list<std::pair<int, int>> entries)
    {
        std::vector<int> t(16, 0);
        for (const auto& entry : entries)
            t[entry.first] = entry.second;
        return t;
    }

    std::vector<uint8_t> block;
};

std::string status(const Core::OperationReturn& result) { return result.getValueFor("ATTR_NAME_STATUS"); }

TEST(SetPortModeFilter, AControllerWithoutMixedSupportNeedsHbaSupportItsFamilyFirmwareAndNoVolumes)
{
    const Attributes supported = {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"}};
    auto stellix = [](const char* version) {
        Attributes a = {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
                        {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"}};
        if (version != nullptr)
            a.push_back({"ATTR_NAME_FIRMWARE_VERSION", version});
        return a;
    };
    struct Case {
        const char* name;
        Attributes controller;
        const char* comment; // empty: available
        bool advice;
    };
    const std::vector<Case> cases = {
        {"no HBA support", {}, "The controller is reporting it does not support HBA mode - "
                               "(pIDControllerBuffer->dwYetMoreControllerFlags & BIT25)", true},
        {"another family",
         {supported[0], {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL"}},
         "The operation is only supported on ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY: ORBENTA, TROLLAN and STELLIX",
         false},
        {"Trollan of any version",
         {supported[0], {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN"},
          {"ATTR_NAME_FIRMWARE_VERSION", "0.10"}},
         "", false},
        {"Stellix 4.86", stellix("4.86"), "", false},
        {"Stellix 4.9", stellix("4.9"), "", false},
        {"Stellix 4.85", stellix("4.85"), "This Stellix controller does not support HBA mode", true},
        {"Stellix 4.100 reads 4.1", stellix("4.100"), "This Stellix controller does not support HBA mode", true},
        {"Stellix without a version", stellix(nullptr), "This Stellix controller does not support HBA mode", true},
        {"no volumes", [&] { auto a = stellix("5.00"); a.push_back({"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}); return a; }(),
         "", false},
        {"volumes counted 00",
         [&] { auto a = stellix("5.00"); a.push_back({"ATTR_NAME_LOGICAL_DRIVE_COUNT", "00"}); return a; }(),
         "There are existing logical volumes on the controller", true},
        {"encryption on, volumes too",
         {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}},
         "Encryption is enabled on the controller", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.says(c.controller);
        const Core::FilterReturn result = rig.filter(rig.controller->getDevicePtr());
        EXPECT_EQ(std::string(c.comment).empty(), static_cast<bool>(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(c.advice, result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    }
}

TEST(SetPortModeFilter, PortsNeedMixedSupportAndTheFirstPhyOfEachDriveOnThem)
{
    Rig rig;
    const DevicePtr port1 = rig.port(1);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", ConfigTest::reasonOf(rig.filter(port1)));

    rig.mixedSupport();
    const DevicePtr port2 = rig.port(2);
    rig.driveOn(port1, 0, {1, 2});
    EXPECT_EQ("", ConfigTest::reasonOf(rig.filter(port1)));
    // The drive's first phy names port 1: port 2 is its second domain.
    rig.driveOn(port2, 1, {1, 2});
    const Core::FilterReturn second = rig.filter(port2);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN", ConfigTest::reasonOf(second));
    EXPECT_EQ("Configure the other port", second.getValueFor("ATTR_NAME_FIX_ADVICE"));
    // The controller reports the port's refusal.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN",
              ConfigTest::reasonOf(rig.filter(rig.controller->getDevicePtr())));
    // Performed there anyway, no parameters are written.
    rig.bmic->clearRequests();
    ConfigTest::expectRefusedWithNothingWritten(
        rig, ConfigTest::performOn<Operations::WriteSetPortMode>(*port2, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}}),
        "ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN");
    ConfigTest::expectRefusedWithNothingWritten(
        rig,
        ConfigTest::performOn<Operations::WriteSetPortMode>(*rig.controller, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}}),
        "ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN");

    rig.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT", ConfigTest::reasonOf(rig.filter(port1)));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT",
              ConfigTest::reasonOf(rig.filter(rig.controller->getDevicePtr())));
    ConfigTest::expectRefusedWithNothingWritten(
        rig, ConfigTest::performOn<Operations::WriteSetPortMode>(*port1, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}}),
        "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT");
}

TEST(SetPortModeCapability, APortIsOfferedWhatItsBitmapAllowsAndHbaOnlyWithoutAConfiguration)
{
    struct Case {
        const char* name;
        const char* bitmap;
        const char* present;
        const char* pending;
        const char* driveType; // a drive of this type on the port, or none
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"every mode", "0", Raid, "ATTR_VALUE_PENDING_PORT_MODE_HBA", nullptr,
         "ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL(d) ATTR_VALUE_PORT_MODE_HBA(c) ATTR_VALUE_PORT_MODE_MIXED"},
        {"HBA alone", "2", Hba, "ATTR_VALUE_PENDING_PORT_MODE_HBA", nullptr,
         "ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_HBA(d)(c)"},
        {"no known bit", "8", Raid, "", nullptr, "ATTR_NAME_PORT_MODE:"},
        {"unknown modes", "7", "ATTR_VALUE_PORT_MODE_UNKNOWN", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN", nullptr,
         "ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL(d)(c) ATTR_VALUE_PORT_MODE_HBA ATTR_VALUE_PORT_MODE_MIXED"},
        {"RAID port with a spare", "7", Raid, "", "ATTR_VALUE_DRIVE_TYPE_SPARE",
         "ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL(d) ATTR_VALUE_PORT_MODE_MIXED"},
        {"HBA port with a spare", "7", Hba, "", "ATTR_VALUE_DRIVE_TYPE_SPARE",
         "ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL ATTR_VALUE_PORT_MODE_HBA(d) ATTR_VALUE_PORT_MODE_MIXED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port =
            rig.port(0, c.present, {{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", c.bitmap},
                                    {"ATTR_NAME_PENDING_PORT_MODE", c.pending}});
        if (c.driveType != nullptr)
            rig.driveOn(port, 0, {0}, {{"ATTR_NAME_DRIVE_TYPE", c.driveType}});
        EXPECT_EQ(std::vector<std::string>{c.expected}, rig.offered(port));
    }
}

TEST(SetPortModeCapability, AControllerIsOfferedTheModesEveryPortAllows)
{
    Rig rig;
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_HBA ATTR_VALUE_PORT_MODE_BRISNEL(d)(c)"},
              rig.offered(rig.controller->getDevicePtr()));
    rig.says({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}});
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_HBA(c) ATTR_VALUE_PORT_MODE_BRISNEL(d)"},
              rig.offered(rig.controller->getDevicePtr()));

    Rig mixed;
    mixed.mixedSupport();
    const DevicePtr first = mixed.port(0, Raid, {{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "3"}});
    mixed.port(1, Raid, {{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "5"}});
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL"},
              mixed.offered(mixed.controller->getDevicePtr()));
    // A data drive on the first port: no HBA, and the second port's bits
    // no longer count.
    mixed.driveOn(first, 0, {0}, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_PORT_MODE: ATTR_VALUE_PORT_MODE_BRISNEL"},
              mixed.offered(mixed.controller->getDevicePtr()));
}

TEST(SetPortMode, WithoutTheArgumentNothingIsSent)
{
    Rig rig;
    rig.mixedSupport();
    const DevicePtr port = rig.port(0);
    for (const Core::OperationReturn& result : {rig.perform(*rig.controller, nullptr), rig.performOn(port, nullptr)}) {
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", status(result));
        EXPECT_EQ("ATTR_NAME_PORT_MODE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    }
    EXPECT_TRUE(rig.bmic->requests().empty());
}

TEST(SetPortMode, AControllerWithoutMixedSupportSwitchesItsNvramHbaBits)
{
    const struct {
        bool ostquin;
        const char* mode;
        uint8_t before, after;
    } cases[] = {
        {true, Hba, 0x01, 0x09}, {true, Raid, 0x0D, 0x05}, {false, Hba, 0x01, 0x0D}, {false, Raid, 0x0D, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.ostquin ? " ostquin" : ""));
        Rig rig;
        if (c.ostquin)
            rig.says({{"ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_TRUE"}});
        rig.block[NvramFlags] = c.before;
        rig.bmic->setBlock(SenseParameters, rig.block);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.perform(*rig.controller, c.mode)));
        const auto writes = rig.sent(SetParameters);
        ASSERT_EQ(1u, writes.size());
        std::vector<uint8_t> expected = rig.block;
        expected[NvramFlags] = c.after;
        EXPECT_EQ(expected, writes[0].dataOut);
    }
    Rig rig;
    const Core::OperationReturn result = rig.perform(*rig.controller, Mixed);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", status(result));
    EXPECT_EQ((std::vector<uint8_t>{SenseParameters}), rig.opcodes());
}

TEST(SetPortMode, APortWritesItsEntryThenEveryOtherPortOfItsDrives)
{
    {
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port = rig.port(3);
        rig.driveOn(port, 0, {3});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.performOn(port, Hba)));
        ASSERT_EQ(1u, rig.sent(SetParameters).size());
        std::vector<uint8_t> expected = rig.block;
        expected[ConnectorMode + 3] = 1;
        EXPECT_EQ(expected, rig.sent(SetParameters)[0].dataOut);
    }
    {
        SCOPED_TRACE("dual domain");
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port = rig.port(1);
        rig.port(2);
        rig.driveOn(port, 0, {1, 2});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.performOn(port, Mixed)));
        EXPECT_EQ((std::vector<std::vector<int>>{Rig::table({{1, 2}}), Rig::table({{1, 2}, {2, 2}})}),
                  rig.writtenTables());
    }
    {
        SCOPED_TRACE("2, 2, 3, 2");
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port = rig.port(1);
        rig.port(2);
        rig.port(3);
        rig.driveOn(port, 0, {1, 2, 2, 3});
        rig.driveOn(port, 1, {2});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.performOn(port, Raid)));
        EXPECT_EQ(4u, rig.sent(SetParameters).size());
    }
    {
        SCOPED_TRACE("a phy on no port of the controller");
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port = rig.port(1);
        rig.driveOn(port, 0, {1, 6});
        const Core::OperationReturn result = rig.performOn(port, Mixed);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(result));
        EXPECT_EQ((std::vector<std::vector<int>>{Rig::table({{1, 2}})}), rig.writtenTables());
    }
}

TEST(SetPortMode, HbaModeIsRefusedForAPortHoldingAConfiguration)
{
    for (const char* type : {"ATTR_VALUE_DRIVE_TYPE_DATA", "ATTR_VALUE_DRIVE_TYPE_SPARE"}) {
        SCOPED_TRACE(type);
        Rig rig;
        rig.mixedSupport();
        const DevicePtr port = rig.port(0);
        rig.driveOn(port, 0, {0}, {{"ATTR_NAME_DRIVE_TYPE", type}});
        const Core::OperationReturn refused = rig.performOn(port, Hba);
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", status(refused));
        EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT",
                  refused.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_TRUE(rig.sent(SetParameters).empty());
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.performOn(port, Mixed)));
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.performOn(port, Raid)));
    }
    // An array's data drive recorded on the port's name, attached to no port.
    Rig rig;
    rig.mixedSupport();
    const DevicePtr port = rig.port(0);
    auto drive = rig.drive(5, {{"ATTR_NAME_PORT", "1I"}});
    Common::shared_ptr<Core::DeviceAssociation> data(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
    data->receive(rig.controller->getDevicePtr());
    drive->receive(data);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", status(rig.performOn(port, Hba)));
    EXPECT_TRUE(rig.sent(SetParameters).empty());
}

TEST(SetPortMode, AMixedSupportControllerWritesEachPortInTurnAndStopsAtAFailure)
{
    Rig rig;
    rig.mixedSupport();
    for (unsigned n = 0; n < 4; ++n)
        rig.port(n);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.perform(*rig.controller, Hba)));
    EXPECT_EQ((std::vector<std::vector<int>>{Rig::table({{0, 1}}), Rig::table({{0, 1}, {1, 1}}),
                                             Rig::table({{0, 1}, {1, 1}, {2, 1}}),
                                             Rig::table({{0, 1}, {1, 1}, {2, 1}, {3, 1}})}),
              rig.writtenTables());

    Rig failing;
    failing.mixedSupport();
    for (unsigned n = 0; n < 4; ++n)
        failing.port(n);
    failing.bmic->injectFaultFor(SetParameters, Sim::checkCondition(5, 0x24, 0));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(failing.perform(*failing.controller, Hba)));
    EXPECT_EQ(1u, failing.sent(SetParameters).size());

    Rig none;
    none.mixedSupport();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(none.perform(*none.controller, "anything")));
    EXPECT_EQ((std::vector<uint8_t>{SenseParameters}), none.opcodes());
}

TEST(SetPortMode, AFailedReadOrAPortBeyondTheTableWritesNothing)
{
    Rig rig;
    rig.mixedSupport();
    const DevicePtr port = rig.port(1);
    rig.bmic->injectFaultFor(SenseParameters, Sim::checkCondition(5, 0x24, 0), 1);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(rig.performOn(port, Mixed)));
    EXPECT_TRUE(rig.sent(SetParameters).empty());

    // The connector-mode table ends at connection number 15.
    const DevicePtr beyond = rig.port(16);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(rig.performOn(beyond, Mixed)));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(rig.perform(*rig.controller, Mixed)));
    // The controller wrote port 1's entry before it reached port 16.
    EXPECT_EQ((std::vector<std::vector<int>>{Rig::table({{1, 2}})}), rig.writtenTables());
    // Nor may a ganged port beyond the table be written.
    Rig ganged;
    ganged.mixedSupport();
    const DevicePtr first = ganged.port(1);
    ganged.port(16);
    ganged.driveOn(first, 0, {1, 16});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(ganged.performOn(first, Mixed)));
    EXPECT_EQ((std::vector<std::vector<int>>{Rig::table({{1, 2}})}), ganged.writtenTables());
}

} // namespace
