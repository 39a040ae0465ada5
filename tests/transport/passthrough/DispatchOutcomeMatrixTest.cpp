// Every path the dispatch can take, as its table of paths names them
// (command kind x adapter kind x address form), meets the same faults: each
// status a target answers instead of GOOD (CHECK CONDITION, BUSY, TASK SET
// FULL, RESERVATION CONFLICT), a short read, a write the path takes in part,
// a failure of the transport and its time-out. Each ends in failure as the
// one judgement sees it, but the short read, whose bytes moved reach the
// request. A path of the table without its row here fails every case; each
// path the cciss pass-through serves runs again through a bsg node, and a
// fault added to the list below meets every path.
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/passthrough/DispatchPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;
using TransportTest::handleWith;

namespace {

enum class Fault {
    CheckCondition,
    Busy,
    TaskSetFull,
    ReservationConflict,
    ShortRead,
    WriteInPart,
    TransportError,
    TransportTimeout,
};
const Fault Faults[] = {Fault::CheckCondition, Fault::Busy,        Fault::TaskSetFull,    Fault::ReservationConflict,
                        Fault::ShortRead,      Fault::WriteInPart, Fault::TransportError, Fault::TransportTimeout};

// The target's status for a fault that is one, else GOOD.
uint8_t targetStatusOf(Fault fault)
{
    switch (fault) {
    case Fault::CheckCondition:
        return 0x02;
    case Fault::Busy:
        return 0x08;
    case Fault::ReservationConflict:
        return 0x18;
    case Fault::TaskSetFull:
        return 0x28;
    default:
        return 0x00;
    }
}

using Core::SysMod::DispatchCommand;
using Command = DispatchCommand;
enum class Transport { Ciss, CissOverBsg, Csmi, AacSrb, AacWrapped, SgIo };

// How each transport's simulated end names the exchanges it carried.
const char* viaOf(Transport transport)
{
    switch (transport) {
    case Transport::Ciss:
        return "ciss";
    case Transport::CissOverBsg:
        return "bsg";
    case Transport::Csmi:
        return "csmi";
    case Transport::AacSrb:
        return "srb";
    case Transport::AacWrapped:
        return "srb-ssp";
    case Transport::SgIo:
        return "sg";
    }
    return "";
}

constexpr uint32_t CsmiSsp = 0xCC770018;
constexpr uint32_t Forever = UINT32_MAX; // outlasts every time-out

constexpr uint32_t Asked = 512;
constexpr uint32_t ShortAnswer = 100;

// One path: its name in the dispatch's table, the command kind, the handle
// that reaches it, the transport that carries it and the target that
// answers.
struct Path {
    std::string name;
    Command command;
    Transport transport;
    std::string handle;
    Sim::ScriptedTarget* target;
};

// The ATA status return descriptor of a command that ended well (status
// 50h) or with its error bit set (51h).
std::vector<uint8_t> ataSense(bool error)
{
    std::vector<uint8_t> sense(22, 0);
    sense[0] = 0x72;
    sense[7] = 14;
    sense[8] = 0x09;
    sense[9] = 0x0C;
    sense[21] = error ? 0x51 : 0x50;
    return sense;
}

// The answer of a target that takes the whole exchange: every byte asked,
// and for an ATA command the CHECK CONDITION that carries clean registers.
Sim::ScsiAnswer wholeAnswer(const Path& path)
{
    Sim::ScsiAnswer whole;
    if (path.command == Command::Ata) {
        whole.status = 2;
        whole.sense = ataSense(false);
    }
    whole.dataIn.assign(Asked, 0x5A);
    return whole;
}

class DispatchOutcomeMatrix : public ::testing::Test {
protected:
    DispatchOutcomeMatrix()
    {
        model = std::make_shared<Sim::StorageModel>();
        model->attachLun(Sim::Address8{}, cissController);
        model->attachLun(Sim::Address8{0x05, 0x00, 0x00, 0x40}, cissVolume);
        model->attachLun(Sim::Address8{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, cissDrive);
        model->attachSas(Sim::sasAddress(0x5000C50000000001ull), sasDisk);
        model->attachSas(Sim::Address8{}, csmiController);
        sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));
        hba = std::make_shared<Sim::CsmiHba>(model);
        sim->addNode("/dev/mpt2ctl", hba);
        sim->addNode("/dev/sg3", std::make_shared<Sim::SgDevice>(sgDisk));
        sim->addNode("/dev/sg4", std::make_shared<Sim::SgDevice>(sgController));
        sim->addNode("/dev/bsg/ciss0", std::make_shared<Sim::SgDevice>(bsgController));

        aacModel = std::make_shared<Sim::StorageModel>();
        aacModel->attachBtl(0, 1, 0, aacController);
        aacModel->attachLun(Sim::Address8{0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, aacDrive);
        adapter = std::make_shared<Sim::AacAdapter>();
        srb = std::make_unique<Sim::AacRawSrb>(*adapter, aacModel);
        sim->addNode("/dev/aac0", adapter);
    }

    std::string kind(EnStorageAdapterType value) const { return std::to_string(static_cast<int>(value)); }

    // A row for every path of the dispatch, by the path's name.
    std::vector<Path> rows()
    {
        const std::string cciss = "/dev/cciss/c0d0";
        const std::string bmic = kind(StorageAdapterBmic), aac = kind(StorageAdapterAac);
        const std::string csmi = kind(StorageAdapterCsmi), generic = kind(StorageAdapterGeneric);
        const std::string aacController = "SCSI:0:1:0";
        return {
            {"scsi-ciss-lun", Command::Scsi, Transport::Ciss,
             handleWith({{4, cciss}, {20, bmic}, {21, "CISS:0100000000000000"}}), cissDrive.get()},
            {"scsi-bmic-volume", Command::Scsi, Transport::Ciss,
             handleWith({{4, cciss}, {20, bmic}, {21, "BMIC:5"}}), cissVolume.get()},
            {"scsi-csmi", Command::Scsi, Transport::Csmi,
             handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:1"}, {20, csmi}, {21, "CSMI:2:5000C50000000001"}}),
             sasDisk.get()},
            {"scsi-aac-btl", Command::Scsi, Transport::AacSrb,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, aacController}, {24, aacController}}),
             this->aacController.get()},
            {"scsi-aac-ciss", Command::Scsi, Transport::AacWrapped,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, "CISS:0700000000000000"}, {24, aacController}}),
             aacDrive.get()},
            {"scsi-sg", Command::Scsi, Transport::SgIo, handleWith({{4, "/dev/sg3"}, {20, generic}}), sgDisk.get()},
            {"bmic-ciss", Command::Bmic, Transport::Ciss,
             handleWith({{4, cciss}, {20, bmic}, {21, "CISS:0000000000000000"}}), cissController.get()},
            {"bmic-csmi", Command::Bmic, Transport::Csmi, handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:1"}, {20, csmi}}),
             csmiController.get()},
            {"bmic-aac", Command::Bmic, Transport::AacSrb,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, aacController}}), this->aacController.get()},
            {"bmic-aac-ciss", Command::Bmic, Transport::AacWrapped,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, "CISS:0700000000000000"}}), aacDrive.get()},
            {"bmic-sg", Command::Bmic, Transport::SgIo, handleWith({{4, "/dev/sg4"}, {20, generic}}),
             sgController.get()},
            {"logical-ciss", Command::LogicalIo, Transport::Ciss,
             handleWith({{4, cciss}, {20, bmic}, {21, "CISS:0500004000000000"}, {24, "CISS:0000000000000000"}}),
             cissVolume.get()},
            {"logical-aac", Command::LogicalIo, Transport::AacSrb,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, "CISS:0200004000000000"}, {24, aacController}}),
             this->aacController.get()},
            {"ata-ciss", Command::Ata, Transport::Ciss,
             handleWith({{4, cciss}, {20, bmic}, {21, "CISS:0100000000000000"}}), cissDrive.get()},
            {"ata-csmi", Command::Ata, Transport::Csmi,
             handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:1"}, {20, csmi}, {21, "CSMI:2:5000C50000000001"}}),
             sasDisk.get()},
            {"ata-aac-ciss", Command::Ata, Transport::AacWrapped,
             handleWith({{4, "/dev/aac0"}, {20, aac}, {21, "CISS:0700000000000000"}, {24, aacController}}),
             aacDrive.get()},
            {"ata-sg-ciss", Command::Ata, Transport::SgIo,
             handleWith({{4, "/dev/sg3"}, {20, generic}, {21, "CISS:0100000000000000"}}), sgDisk.get()},
            {"ata-sg-csmi", Command::Ata, Transport::SgIo,
             handleWith({{4, "/dev/sg3"}, {20, generic}, {21, "CSMI:2:5000C50000000001"}}), sgDisk.get()},
            {"ata-sg", Command::Ata, Transport::SgIo, handleWith({{4, "/dev/sg3"}, {20, generic}, {22, "SCSI"}}),
             sgDisk.get()},
        };
    }

    // A cciss row's twin through a bsg node, where SG_IO carries the same
    // command to the controller.
    Path overBsg(const Path& row)
    {
        std::string table[Core::SysMod::HandleFieldCount];
        Core::SysMod::toPropertyTable(row.handle, table);
        table[Core::SysMod::HandleField::NodePath] = "/dev/bsg/ciss0";
        return {row.name + " over bsg", row.command, Transport::CissOverBsg, Core::SysMod::toDeviceInfo(table),
                bsgController.get()};
    }

    // The rows of the dispatch's paths that send, in the table's order,
    // each cciss one followed by its bsg twin; a path without its row fails
    // the test that asked.
    std::vector<Path> paths()
    {
        const std::vector<Path> all = rows();
        std::vector<Path> found;
        for (const Core::SysMod::DispatchPath& path : Core::SysMod::dispatchPaths()) {
            if (path.name == nullptr)
                continue;
            auto row = std::find_if(all.begin(), all.end(), [&](const Path& r) { return r.name == path.name; });
            if (row == all.end()) {
                ADD_FAILURE() << "the dispatch path " << path.name << " has no row";
                continue;
            }
            found.push_back(*row);
            if (row->transport == Transport::Ciss)
                found.push_back(overBsg(*row));
        }
        return found;
    }

    // Every scripted fault undone.
    void clearFaults()
    {
        srb->pendingSrbStatus.clear();
        srb->pendingMovedOut.clear();
        srb->srbStatus = 1;
        srb->wrapperScsiStatus = 0;
        srb->wrapperShortBy = 0;
        srb->wrappedConnectionStatus = 0;
        hba->returnCode = 0;
        hba->sspConnectionStatus = 0;
        hba->failing.clear();
    }

    // Scripts the fault on the path's transport and target.
    void inject(const Path& path, Fault fault)
    {
        Sim::ScsiAnswer answer;
        const uint8_t status = targetStatusOf(fault);
        if (path.command == Command::Ata && (status == 0 || status == 2)) {
            answer.status = 2; // the CDB asks for a check condition
            answer.sense = ataSense(fault == Fault::CheckCondition);
        } else if (fault == Fault::CheckCondition) {
            answer.status = 2;
            answer.sense = Sim::fixedSense(0x05, 0x26, 0x00);
        } else {
            answer.status = status; // a status without sense: the command never ran
        }
        answer.dataIn.assign(fault == Fault::ShortRead ? ShortAnswer : Asked, 0x5A);
        if (fault == Fault::WriteInPart) {
            if (path.transport == Transport::AacSrb)
                srb->pendingMovedOut.push_back(Asked / 4);
            else
                answer.residualOverride = static_cast<int>(Asked - Asked / 4);
        }
        if (fault == Fault::TransportError) {
            switch (path.transport) {
            case Transport::Ciss:
                answer.commandStatus = 4; // CMD_INVALID
                break;
            case Transport::CissOverBsg:
                answer.transportStatus = 0x02; // DID_BUS_BUSY
                break;
            case Transport::Csmi:
                hba->returnCode = 3;
                break;
            case Transport::AacSrb:
                srb->pendingSrbStatus.push_back(0x04); // SRB error, not reached
                break;
            case Transport::AacWrapped:
                srb->srbStatus = 0x04; // the wrapper's SRB ended in error
                break;
            case Transport::SgIo:
                answer.hostStatus = 0x01; // no connect
                break;
            }
        }
        if (fault == Fault::TransportTimeout) {
            switch (path.transport) {
            case Transport::Ciss:
            case Transport::CissOverBsg:
            case Transport::SgIo:
                answer.takesMilliseconds = Forever;
                break;
            case Transport::Csmi:
                hba->failing = {CsmiSsp};
                hba->failErrno = ETIMEDOUT;
                break;
            case Transport::AacSrb:
                srb->pendingSrbStatus.push_back(0x09); // SRB time-out
                break;
            case Transport::AacWrapped:
                srb->srbStatus = 0x0B; // the wrapper's command timed out
                break;
            }
        }
        path.target->answerAll(answer);
    }

    // Sends one read or write of `Asked` bytes on the path; true when the
    // one judgement calls it a success. `moved` takes the bytes the
    // request says were moved.
    bool send(const Path& path, bool write, uint32_t& moved)
    {
        return send(path, write ? TransferOut : TransferIn, moved);
    }

    // The same for any transfer; one without data sends TEST UNIT READY as
    // SCSI and the BMIC command 98h.
    bool send(const Path& path, EnTransferType transfer, uint32_t& moved)
    {
        std::vector<unsigned char> data(Asked, 0x11);
        const bool write = writesData(transfer);
        const bool none = !movesData(transfer);
        const uint32_t asked = none ? 0 : Asked;
        unsigned char sense[32] = {};
        switch (path.command) {
        case Command::Scsi: {
            unsigned char cdb[10] = {static_cast<unsigned char>(write ? 0x3B : 0x3C), 0x02, 0, 0, 0, 0, 0, 0x02, 0, 0};
            if (none)
                std::fill(std::begin(cdb), std::end(cdb), 0); // TEST UNIT READY
            SCSIRequest request;
            request.transfer = transfer;
            request.cdb = cdb;
            request.cdbLength = sizeof cdb;
            request.data = none ? nullptr : data.data();
            request.dataLength = asked;
            request.sense = sense;
            request.senseLength = sizeof sense;
            const bool sent = SendSCSICommand(path.handle, request);
            moved = request.dataLength;
            return exchangeSucceeded(transfer, exchangeOutcome(sent && request.lowLevelError == 0,
                                                               request.commandStatus, request.scsiStatus, asked,
                                                               request.dataLength));
        }
        case Command::Bmic: {
            BMICRequest request;
            request.transfer = transfer;
            request.opcode = none ? 0x98 : write ? 0x27 : 0x11;
            request.data = none ? nullptr : data.data();
            request.dataLength = asked;
            request.received = asked;
            request.sense = sense;
            request.senseLength = sizeof sense;
            const bool sent = SendBMICCommand(path.handle, request);
            moved = request.received;
            return exchangeSucceeded(transfer, exchangeOutcome(sent && request.lowLevelError == 0,
                                                               request.commandStatus, request.scsiStatus, asked,
                                                               request.received));
        }
        case Command::LogicalIo: {
            LogicalIORequest request;
            request.transfer = transfer;
            request.data = data.data();
            request.dataLength = Asked;
            const bool result = SendLogicalIOCommand(path.handle, request);
            moved = request.dataLength;
            return result;
        }
        case Command::Ata: {
            ATARequest request;
            request.transfer = transfer;
            request.registers[14] = write ? 0x30 : 0x20;
            request.data = data.data();
            request.dataLength = Asked;
            const bool result = SendATACommand(path.handle, request);
            moved = request.dataLength;
            return result;
        }
        }
        return false;
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model, aacModel;
    std::shared_ptr<Sim::ScriptedTarget> cissController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> cissVolume = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> cissDrive = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> sasDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> csmiController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> sgDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> sgController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> aacController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> aacDrive = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> bsgController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::CsmiHba> hba;
    std::shared_ptr<Sim::AacAdapter> adapter;
    std::unique_ptr<Sim::AacRawSrb> srb;
};

// Each row's handle takes the path of its name, and no row names a path the
// dispatch does not have.
TEST_F(DispatchOutcomeMatrix, EveryRowTakesThePathItIsNamedFor)
{
    EXPECT_FALSE(paths().empty());
    for (const Path& row : rows()) {
        SCOPED_TRACE(row.name);
        std::string table[Core::SysMod::HandleFieldCount];
        Core::SysMod::toPropertyTable(row.handle, table);
        const Core::SysMod::DispatchPath& path =
            Core::SysMod::dispatchPathFor(row.command, Core::SysMod::adapterKindOf(table),
                                          table[Core::SysMod::HandleField::Address],
                                          table[Core::SysMod::HandleField::InterfaceType]);
        ASSERT_NE(nullptr, path.name);
        EXPECT_EQ(row.name, path.name);
    }
}

TEST_F(DispatchOutcomeMatrix, EveryPathSucceedsWhenEveryPieceArrives)
{
    for (const Path& path : paths()) {
        SCOPED_TRACE(path.name);
        inject(path, Fault::ShortRead);
        path.target->answerAll(wholeAnswer(path));
        uint32_t moved = 0;
        path.target->clearExchanges();
        EXPECT_TRUE(send(path, false, moved));
        EXPECT_EQ(moved, Asked);
        EXPECT_TRUE(send(path, true, moved));
        EXPECT_EQ(moved, Asked);
        // The row names the transport that carried it, so every path the
        // cciss pass-through serves has its twin through a bsg node.
        const auto exchanges = path.target->exchanges();
        ASSERT_EQ(exchanges.size(), 2u);
        EXPECT_EQ(exchanges.back().via, viaOf(path.transport));
    }
}

TEST_F(DispatchOutcomeMatrix, EveryFaultOnEveryPathEndsInFailureOrHandsOnTheBytesMoved)
{
    for (const Path& path : paths()) {
        for (const Fault fault : Faults) {
            SCOPED_TRACE(path.name + " fault " + std::to_string(static_cast<int>(fault)));
            clearFaults();
            inject(path, fault);
            uint32_t moved = 0;
            switch (fault) {
            case Fault::ShortRead:
                // Judged by its statuses, a short read hands its bytes on.
                send(path, false, moved);
                EXPECT_EQ(moved, ShortAnswer);
                break;
            case Fault::WriteInPart:
                EXPECT_FALSE(send(path, true, moved));
                EXPECT_LT(moved, Asked);
                break;
            default: // a status of the target or a failure of the transport
                EXPECT_FALSE(send(path, false, moved));
                inject(path, fault);
                EXPECT_FALSE(send(path, true, moved));
                break;
            }
        }
    }
    clearFaults();
}

// A CSMI SSP pass-through, direct or wrapped for aacraid, whose target
// never took the connection reached nothing: a command without data (TEST
// UNIT READY, BMIC 98h) fails as surely as a transfer does.
TEST_F(DispatchOutcomeMatrix, ACommandWhoseConnectionWasNeverAcceptedFails)
{
    for (const Path& path : paths()) {
        if ((path.transport != Transport::Csmi && path.transport != Transport::AacWrapped) ||
            path.command == Command::Ata || path.command == Command::LogicalIo)
            continue;
        for (const EnTransferType transfer : {TransferNone, TransferIn, TransferOut}) {
            SCOPED_TRACE(path.name + " transfer " + std::to_string(transfer));
            clearFaults();
            inject(path, Fault::ShortRead);
            path.target->answerAll([] {
                Sim::ScsiAnswer whole;
                whole.dataIn.assign(Asked, 0x5A);
                return whole;
            }());
            uint32_t moved = 0;
            ASSERT_TRUE(send(path, transfer, moved));
            hba->sspConnectionStatus = 1;
            srb->wrappedConnectionStatus = 1;
            path.target->clearExchanges();
            EXPECT_FALSE(send(path, transfer, moved));
            EXPECT_TRUE(path.target->exchanges().empty());
        }
    }
    clearFaults();
}

// The wrapper SRB that carries a CSMI SSP buffer to an aacraid controller
// must bring the whole buffer back with a good status of its own; one that
// does not leaves no answer of the drive's to read, and the command fails
// as undelivered, a read as much as a write.
TEST_F(DispatchOutcomeMatrix, AWrappedSspWhoseWrapperComesBackWrongIsATransportFailure)
{
    struct Case {
        const char* what;
        uint32_t srbStatus;
        uint32_t scsiStatus;
        uint32_t shortBy;
    } const cases[] = {{"short", 0x01, 0x00, 8},
                       {"over-run", 0x12, 0x00, 0},
                       {"under-run", 0x12, 0x00, 8},
                       {"check condition", 0x01, 0x02, 0},
                       {"check condition with sense", 0x84, 0x02, 0},
                       {"reservation conflict", 0x01, 0x18, 0}};
    for (const Path& path : paths()) {
        if (path.transport != Transport::AacWrapped)
            continue;
        for (const Case& c : cases) {
            for (const bool write : {false, true}) {
                SCOPED_TRACE(path.name + " " + c.what + (write ? " write" : " read"));
                clearFaults();
                inject(path, Fault::ShortRead);
                path.target->answerAll(wholeAnswer(path));
                srb->srbStatus = c.srbStatus;
                srb->wrapperScsiStatus = c.scsiStatus;
                srb->wrapperShortBy = c.shortBy;
                uint32_t moved = 0;
                EXPECT_FALSE(send(path, write, moved));
                if (path.command == Command::Scsi) {
                    SCSIRequest request;
                    unsigned char cdb[6] = {0x12, 0, 0, 0, 96, 0};
                    unsigned char data[96] = {};
                    request.cdb = cdb;
                    request.cdbLength = sizeof cdb;
                    request.data = data;
                    request.dataLength = sizeof data;
                    EXPECT_FALSE(SendSCSICommand(path.handle, request));
                    EXPECT_NE(0u, request.lowLevelError);
                }
            }
        }
    }
    clearFaults();
}

} // namespace
