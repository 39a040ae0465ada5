/*
 * Answers CSMI requests in place: the caller's buffer holds the request and receives the answer.
 * ioctl() checks the control code, records the request, applies the configured failures and return
 * codes, and then lets one branch fill the body. Identification requests copy bodies prepared by
 * setIdentity(), while phy, SMP and SSP requests are answered from the storage model. The return
 * code goes into the header last. The mutex guards the records alone, not the public answer
 * settings.
 */
#include "simulator/scsi/CsmiHba.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

constexpr uint32_t DriverInfo = 0xCC770001;
constexpr uint32_t ControllerConfig = 0xCC770002;
constexpr uint32_t ControllerStatus = 0xCC770003;
constexpr uint32_t PhyInfo = 0xCC770014;
constexpr uint32_t Smp = 0xCC770017;
constexpr uint32_t Ssp = 0xCC770018;
constexpr uint32_t Pause = 0xCC770031;
constexpr uint32_t Resume = 0xCC770032;
constexpr size_t Header = 20;

// `length` counts the header too, so a length of 100 leaves 80 bytes for the body, and one of 20
// or less gets none.
void copyBody(unsigned char* buffer, uint32_t length, const std::vector<uint8_t>& body)
{
    if (length > Header)
        copyUpTo(buffer + Header, length - Header, body);
}

Address8 addressAt(const unsigned char* p, size_t offset)
{
    Address8 address{};
    std::memcpy(address.data(), p + offset, 8);
    return address;
}

} // namespace

int CsmiHba::ioctl(unsigned long request, void* argument, int& error)
{
    auto* buffer = static_cast<unsigned char*>(argument);
    const uint32_t code = static_cast<uint32_t>(request);
    // The upper half of the code marks the CSMI range. A code outside it fails with ENOTTY, an
    // unknown one inside it with EINVAL further down.
    if (buffer == nullptr || (code & 0xFFFF0000u) != 0xCC770000u) {
        error = ENOTTY;
        return -1;
    }
    Record record;
    record.controlCode = code;
    record.controllerNumber = le32At(buffer, 0);
    record.length = le32At(buffer, 4);
    record.timeout = le32At(buffer, 12);
    record.direction = le16At(buffer, 16);
    // Copied before any answer is written, because the answer overwrites the same buffer. Requests
    // that are made to fail below are recorded as well.
    record.bytes.assign(buffer, buffer + record.length);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(record);
    }
    if (std::find(failing.begin(), failing.end(), code) != failing.end()) {
        error = failErrno;
        return -1;
    }
    // A return code set for this control code takes the place of the general one.
    const auto refusal = returnCodeFor.find(code);
    uint32_t answerCode = refusal != returnCodeFor.end() ? refusal->second : returnCode;
    switch (code) {
    case DriverInfo:
        copyBody(buffer, record.length, driverInfo);
        break;
    case ControllerConfig:
        copyBody(buffer, record.length, controllerConfig);
        break;
    case ControllerStatus:
        copyBody(buffer, record.length, controllerStatus);
        break;
    case PhyInfo:
        answerPhyInfo(buffer, record.length);
        break;
    case Smp:
        answerSmp(buffer, record.length);
        if (smpReturnCode != 0)
            answerCode = smpReturnCode;
        // Applied after answerSmp(), so it also replaces the status that method sets when no
        // expander is found.
        if (smpConnectionStatus != 0 && record.length > 1056)
            buffer[1056] = smpConnectionStatus;
        break;
    case Ssp:
        // A request already refused never reaches the target, so no command runs and no data
        // moves.
        if (answerCode == 0)
            answerCode = answerSsp(buffer, record.length);
        break;
    case Pause:
    case Resume:
        break;
    default:
        error = EINVAL;
        return -1;
    }
    putLe32(buffer, 8, answerCode);
    return 0;
}

void CsmiHba::answerPhyInfo(unsigned char* buffer, uint32_t length)
{
    constexpr size_t Entities = 24, EntitySize = 64, MaxPhys = 32;
    if (length < Entities)
        return;
    const size_t count = std::min(model_->adapterPhys.size(), MaxPhys);
    buffer[20] = static_cast<unsigned char>(count);
    // Only whole entities are written, while the count at byte 20 tells the phys of the model, up
    // to 32. With 8 phys and a length of 152, byte 20 says 8 and two entities are filled (24 + 2 *
    // 64 = 152).
    for (size_t i = 0; i < count && Entities + (i + 1) * EntitySize <= length; ++i) {
        unsigned char* entity = buffer + Entities + i * EntitySize;
        const SasLink& link = model_->adapterPhys[i];
        entity[20] = static_cast<unsigned char>(i); // this phy
        entity[28] = static_cast<unsigned char>(i); // its port
        entity[36] = link.deviceType;
        entity[39] = link.targetProtocol;
        std::memcpy(entity + 48, link.sasAddress.data(), 8);
    }
}

void CsmiHba::answerSmp(unsigned char* buffer, uint32_t length)
{
    constexpr size_t Destination = 24, Request = 36, ResponseBytes = 1060, Response = 1064, Size = 2084;
    if (length < Size)
        return;
    const SasExpander* expander = model_->expanderAt(addressAt(buffer, Destination));
    if (expander == nullptr) {
        buffer[1056] = 1; // no connection
        return;
    }
    unsigned char* response = buffer + Response;
    response[0] = 0x41;
    response[1] = buffer[Request + 1];
    // Each branch also stores its response length: 32 or 60 for the two known functions, 4 when
    // byte 2 of the response carries an error.
    if (buffer[Request + 1] == 0x00) { // REPORT GENERAL
        response[9] = static_cast<unsigned char>(expander->phys.size());
        putLe32(buffer, ResponseBytes, 32);
    } else if (buffer[Request + 1] == 0x10) { // DISCOVER
        const size_t phy = buffer[Request + 9];
        response[9] = static_cast<unsigned char>(phy);
        if (phy >= expander->phys.size()) {
            response[2] = 0x10; // phy does not exist
            putLe32(buffer, ResponseBytes, 4);
            return;
        }
        const SasLink& link = expander->phys[phy];
        // The device type sits in bits 4 to 6, so type 2 is sent as 0x20.
        response[12] = static_cast<unsigned char>((link.deviceType & 0x07) << 4);
        response[15] = link.targetProtocol;
        std::memcpy(response + 16, expander->sasAddress.data(), 8);
        std::memcpy(response + 24, link.sasAddress.data(), 8);
        response[43] = link.virtualPhy ? 0x80 : 0x00;
        putLe32(buffer, ResponseBytes, 60);
    } else {
        response[2] = 0x01; // unknown function
        putLe32(buffer, ResponseBytes, 4);
    }
}

// Carries out the command on the addressed target and gives back the ReturnCode for the header. A
// refused connection still returns 0, being told by the status at byte 92 instead.
uint32_t CsmiHba::answerSsp(unsigned char* buffer, uint32_t length)
{
    constexpr size_t Data = 360;
    if (length < Data)
        return NoDevice;
    std::shared_ptr<ScsiTarget> target = model_->atSas(addressAt(buffer, 24));
    if (!target)
        return NoDevice;
    if (sspConnectionStatus != 0) {
        buffer[92] = sspConnectionStatus;
        return 0;
    }
    const uint32_t flags = le32At(buffer, 60);
    // Clipped to the room behind the fixed part: 4096 bytes asked for in a buffer of 872 become
    // 512.
    const uint32_t dataLength = std::min<uint32_t>(le32At(buffer, 88), length - Data);
    ScsiExchange exchange;
    exchange.via = "csmi";
    exchange.cdb.assign(buffer + 44, buffer + 44 + std::min<int>(buffer[40], 16));
    exchange.lun = addressAt(buffer, 24);
    exchange.timeoutMilliseconds = le32At(buffer, 12) * 1000u;
    exchange.senseLength = 256;
    // The two direction bits are tested separately, so a command may send and receive through the
    // same area.
    if (flags & 2)
        exchange.dataOut.assign(buffer + Data, buffer + Data + dataLength);
    if (flags & 1)
        exchange.dataInLength = dataLength;
    const ScsiAnswer answer = target->execute(exchange);
    // A write moves the whole area; whatever the device answers lands in it
    // (a command that moves data both ways reads it back from there).
    uint32_t moved = (flags & 2) ? dataLength : 0;
    if (!answer.dataIn.empty()) {
        const uint32_t in = static_cast<uint32_t>(copyUpTo(buffer + Data, dataLength, answer.dataIn));
        moved = std::max(moved, in);
    }
    // A residual set by the target replaces the count made above: 512 bytes with a residual of 100
    // count as 412. The minimum keeps a residual larger than the data from wrapping below zero.
    if (answer.residualOverride >= 0)
        moved = dataLength - std::min<uint32_t>(dataLength, static_cast<uint32_t>(answer.residualOverride));
    buffer[97] = answer.status;
    // Sense data decides byte 96 even when data moved too; the 1 is set only for data without
    // sense.
    if (!answer.sense.empty()) {
        buffer[96] = 2;
        const size_t n = copyUpTo(buffer + 100, 256, answer.sense);
        putBe16(buffer, 98, static_cast<uint16_t>(n));
    } else if (moved != 0) {
        buffer[96] = 1;
    }
    putLe32(buffer, 356, moved);
    return 0;
}

// Each body is refilled with zeros first, so nothing of an earlier, longer identity remains.
// Offsets count from the start of the body, 20 less than in the caller's buffer.
void CsmiHba::setIdentity(const Identity& identity)
{
    auto text = [](std::vector<uint8_t>& body, size_t offset, const std::string& value, size_t room) {
        // The last byte of the room stays zero to end the text: a field of 81 takes at most 80
        // characters, and longer values are cut.
        std::copy_n(value.begin(), std::min(value.size(), room - 1), body.begin() + offset);
    };
    // Driver information: name (81), description (81), four revisions and
    // the interface's major and minor revision.
    driverInfo.assign(176, 0);
    text(driverInfo, 0, identity.driverName, 81);
    text(driverInfo, 81, identity.driverDescription, 81);
    for (int i = 0; i < 4; ++i)
        putLe16(driverInfo.data(), 162 + 2 * i, identity.driverRevision[i]);
    putLe16(driverInfo.data(), 170, 0);
    putLe16(driverInfo.data(), 172, 82);
    // Controller configuration: slot at 16, the PCI bus address at 20, the
    // serial number (81) at 52, firmware and BIOS revisions from 134.
    controllerConfig.assign(180, 0);
    putLe16(controllerConfig.data(), 16, identity.slot);
    controllerConfig[18] = 5; // a SAS controller
    controllerConfig[19] = 3; // on a PCI bus
    controllerConfig[20] = identity.pciBus;
    controllerConfig[21] = identity.pciDevice;
    controllerConfig[22] = identity.pciFunction;
    text(controllerConfig, 52, identity.serialNumber, 81);
    // Four 16-bit values each: firmware at 134 to 140, BIOS at 142 to 148.
    for (int i = 0; i < 4; ++i) {
        putLe16(controllerConfig.data(), 134 + 2 * i, identity.firmwareRevision[i]);
        putLe16(controllerConfig.data(), 142 + 2 * i, identity.biosRevision[i]);
    }
    // Controller status: status and offline reason.
    controllerStatus.assign(36, 0);
    putLe32(controllerStatus.data(), 0, identity.status);
    putLe32(controllerStatus.data(), 4, identity.offlineReason);
}

std::vector<CsmiHba::Record> CsmiHba::records() const
{
    // The caller gets a copy made under the lock, which later requests do not change.
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

void CsmiHba::clearRecords()
{
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

} // namespace Sim
