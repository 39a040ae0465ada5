#include "tests/frontend/commands/enclosures/ExpanderCommandWorld.h"

#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "tests/frontend/ListingWorlds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace FrontendTest {

ExpanderScript& ExpanderScript::current()
{
    static ExpanderScript script;
    return script;
}

void fillResponse(Buffer& response, unsigned function, unsigned result, const std::vector<unsigned char>& tail)
{
    response.Clear();
    std::vector<unsigned char> bytes = {0x41, static_cast<unsigned char>(function), static_cast<unsigned char>(result), 0};
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    for (std::size_t i = 0; i < bytes.size() && i < response.length; ++i)
        response.data[i] = bytes[i];
}

ExpanderAdapter::ExpanderAdapter(unsigned long id, bool secondFamily) : TestAdapter(id, secondFamily)
{
    setFeature(featSMPPassthrough, 1);
}

Ret ExpanderAdapter::smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command,
                                    unsigned int enclosure, unsigned int connector)
{
    ExpanderScript& script = ExpanderScript::current();
    ExpanderScript::SmpCall call;
    call.function = function;
    call.expander = expander;
    call.enclosure = enclosure;
    call.connector = connector;
    const Buffer& request = command.getRequestData();
    call.request.assign(request.data, request.data + request.length);
    script.smpCalls.push_back(call);
    if (script.answer)
        return script.answer(call, command.getResponseData());
    fillResponse(command.getResponseData(), function, 0);
    return Ret(0);
}

Ret ExpanderAdapter::getExpanderCount()
{
    ++ExpanderScript::current().expanderCountCalls;
    return ExpanderScript::current().expanderCountResult;
}

ExpanderEnclosure::ExpanderEnclosure(Adapter* controller, Channel* channel, unsigned long id, const char* model)
    : SES2EnclosureDevice(controller, channel, id, const_cast<char*>("VENDR"), const_cast<char*>(model),
                          const_cast<char*>("SNENC"), const_cast<char*>("0100"),
                          PD_STATE_READY, const_cast<char*>(""))
{
    setDeviceType(DEVICE_TYPE_ENCLOSURE_SERVICES);
}

bool ExpanderEnclosure::isInstanceOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "QorSES2EnclosureDevice") == 0) ||
           SES2EnclosureDevice::isInstanceOf(name);
}

Ret ExpanderEnclosure::readSESFirmwareFile(const char* path, Buffer&)
{
    ExpanderScript::current().enclosureCalls.push_back(std::string("read ") + path);
    return ExpanderScript::current().readResult;
}

Ret ExpanderEnclosure::upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize, unsigned char mode,
                                                  unsigned char bufferID)
{
    ExpanderScript::current().enclosureCalls.push_back(std::string("firmware ") + path + " " +
                                                       std::to_string(chunkSize) + " " + std::to_string(mode) + " " +
                                                       std::to_string(bufferID));
    return ExpanderScript::current().upgradeResult;
}

Ret ExpanderEnclosure::upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize)
{
    ExpanderScript::current().enclosureCalls.push_back(std::string("cpld ") + path + " " + std::to_string(chunkSize));
    return ExpanderScript::current().upgradeResult;
}

_Expander_Info& ExpanderEnclosure::addRecord(unsigned number, unsigned connector, uint64_t sasAddress,
                                             bool secondFamily)
{
    records.emplace_back(new _Expander_Info());
    _Expander_Info& record = *records.back();
    record.expanderNumber = number;
    record.channelNumber = 0;
    record.connectorNumber = connector;
    record.deviceNumber = static_cast<uint32_t>(getDeviceID());
    if (secondFamily)
        std::snprintf(reinterpret_cast<char*>(record.sasAddress), sizeof record.sasAddress, "%016llX",
                      static_cast<unsigned long long>(sasAddress));
    else
        for (int i = 0; i < 8; ++i)
            record.sasAddress[i] = static_cast<unsigned char>(sasAddress >> (8 * (7 - i)));
    std::snprintf(record.vendorIdentification, sizeof record.vendorIdentification, "EXPVNDR");
    std::snprintf(record.productIdentification, sizeof record.productIdentification, "SAS EXP %u", number);
    std::snprintf(record.productRevisionLevel, sizeof record.productRevisionLevel, "0%u12", number);
    addExpander(&record);
    return record;
}

ExpanderAdapter* addExpanderController(System& system, bool secondFamily, unsigned drives,
                                       const std::vector<EnclosurePlan>& enclosures)
{
    auto* controller = new ExpanderAdapter(0, secondFamily);
    system.addChild(controller);
    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    for (unsigned d = 0; d < drives; ++d)
        addDrive(controller, sas, d, 4194304, 0);
    addConnector(controller, 0, "CN0", 0, {});
    addConnector(controller, 1, "CN1", 0, {});
    for (const EnclosurePlan& plan : enclosures) {
        auto* enclosure = new ExpanderEnclosure(controller, sas, plan.deviceId, plan.model);
        enclosure->setEnclosureID(plan.enclosureId);
        enclosure->setConnectorID(plan.connectorId);
        sas->addChild(enclosure);
        for (unsigned number : plan.expanders)
            enclosure->addRecord(number, plan.connectorId, 0x500C0DE000000000ull + number, secondFamily);
    }
    return controller;
}

ExpanderEnclosure* enclosureOf(Adapter* controller, unsigned long index)
{
    return dynamic_cast<ExpanderEnclosure*>(controller->getSES2EnclosureDevice(index));
}

void expectRefusals(World& world, const char* word, const std::vector<RefusalCase>& cases,
                    const std::function<TreeBuilder(bool)>& tree)
{
    for (const RefusalCase& c : cases) {
        ExpanderScript::current().clear();
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), {"veldran", word});
        std::string line;
        for (const std::string& w : words)
            line += w + " ";
        RunResult result = world.run(words, tree(c.second));
        EXPECT_EQ(c.exitCode, result.exitCode) << line << result.out << result.err;
        EXPECT_NE(std::string::npos, result.out.find(c.text)) << line << result.out;
        EXPECT_TRUE(ExpanderScript::current().smpCalls.empty()) << line;
        EXPECT_TRUE(ExpanderScript::current().enclosureCalls.empty()) << line;
    }
}

} // namespace FrontendTest
