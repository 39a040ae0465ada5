// The BMIC command templates: controller commands (also addressed to one
// physical drive) and logical-drive commands, each as a read, a write or a
// command without data, with the per-controller learning of read sizes.
#pragma once

#include "common/containers/CopyPtr.h"
#include "transport/bmic/BmicCommand.h"
#include "transport/bmic/BmicTraits.h"
#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <algorithm>
#include <cstdint>

namespace BmicSizing {

// The CDB carries the transfer length in 16 bits: no read can ask for more.
constexpr uint32_t MaxTransferLength = 0xFFFF;

// A read's payload holds what the controller returned: the bytes the
// transport counted, all of them where it counts none.
template <class Payload>
void keepReceived(const Interface::SysMod::Command::BMICRequest& request, Common::copy_ptr<Payload>& payload)
{
    payload.truncate(request.received);
}

struct ReadPreparation {
    bool probed = false;      // the command was sent to learn the size
    bool probeResult = false; // that send's result
    bool grown = false;       // the payload was replaced by a larger one
};

// Steps of a read before its real send: the learned size for the code (or
// the trait's size, probed first when `probe` is set and the trait has a
// total-length field), and a zero-filled larger payload when the answer
// needs one. Learned sizes never exceed what the CDB can carry.
template <class Trait, class Payload>
ReadPreparation prepareRead(BmicCommand& command, BMICDevice& device, Common::copy_ptr<Payload>& payload,
                            bool probe)
{
    ReadPreparation preparation;
    uint32_t size = std::min(device.readSizeFromCacheFor(Trait::code), MaxTransferLength);
    if (size == 0) {
        size = Trait::payloadSize;
        device.WriteSizeToCacheFor(Trait::code, size);
        if (Trait::hasSizeField && probe) {
            auto& request = command.Request();
            request.data = payload.bytes();
            request.dataLength = static_cast<uint32_t>(payload.size());
            request.received = request.dataLength;
            preparation.probed = true;
            preparation.probeResult = device.sendBMICCommand(command);
            if (preparation.probeResult) {
                // A length the answer did not carry is none.
                const Common::WireBytes answer(payload.bytes(),
                                                     std::min<std::size_t>(payload.size(), request.received));
                const uint32_t total = answer.le32(Trait::sizeField);
                if (total != 0)
                    size = std::min(total, MaxTransferLength);
            }
            device.WriteSizeToCacheFor(Trait::code, size);
        }
    }
    if (payload.size() < size) {
        payload.resize(size);
        preparation.grown = true;
    }
    return preparation;
}

// The send shared by every template: the request's data is the payload,
// except for a command without data; a read first learns its size. A
// probe whose answer fitted is the command's send when `probeAnswers`.
template <class Trait, class Payload>
bool sendBmicRecord(BmicCommand& command, BMICDevice& device, Common::copy_ptr<Payload>& payload,
                    Interface::SysMod::Command::EnTransferType transfer, uint32_t cdbLength, bool probe,
                    bool probeAnswers)
{
    using namespace Interface::SysMod::Command;
    BMICRequest& request = command.Request();
    request.opcode = Trait::code;
    request.data = nullptr;
    request.dataLength = 0;
    request.transfer = transfer;
    request.blockCount = cdbLength;
    if (transfer != TransferNone) {
        if (transfer == TransferIn) {
            const ReadPreparation read = prepareRead<Trait>(command, device, payload, probe);
            if (probeAnswers && read.probed && !read.grown) {
                keepReceived(request, payload);
                return read.probeResult;
            }
        }
        request.data = payload.bytes();
        request.dataLength = static_cast<uint32_t>(payload.size());
    }
    request.received = request.dataLength;
    const bool sent = device.sendBMICCommand(command);
    if (transfer == TransferIn)
        keepReceived(request, payload);
    return sent;
}

} // namespace BmicSizing

// The payload converted into host order after the command (reads).
template <class Base, class Trait>
class ConvertedAfterRead : public Base {
public:
    using Base::Base;

protected:
    void PostProcessCommand() override
    {
        Trait::ProcessBuffer(this->payload.bytes(), this->payload.size(), Interface::SysMod::Command::TransferIn);
    }
};

// The payload converted into controller order before the command (writes).
template <class Base, class Trait>
class ConvertedBeforeWrite : public Base {
public:
    using Base::Base;

protected:
    void PreProcessCommand() override
    {
        Trait::ProcessBuffer(this->payload.bytes(), this->payload.size(), Interface::SysMod::Command::TransferOut);
    }
};

template <class Trait>
class ControllerCommand : public BmicCommand {
public:
    using Payload = typename Trait::Payload;

    ControllerCommand(Interface::SysMod::Command::EnTransferType transfer, uint32_t parameterValue)
        : parameter(parameterValue), transferType(transfer)
    {
    }
    // A write of the caller's bytes: the payload is a copy of them.
    ControllerCommand(Interface::SysMod::Command::EnTransferType transfer, const void* bytes, std::size_t length,
                      uint32_t parameterValue)
        : parameter(parameterValue), payload(bytes, length), transferType(transfer)
    {
    }

    uint32_t parameter = 0;        // CDB bytes 2 to 5
    uint8_t driveIndexHigh = 0;    // CDB byte 9
    Common::copy_ptr<Payload> payload;
    Interface::SysMod::Command::EnTransferType transferType;
    uint32_t cdbLength = 0;        // CDB bytes 7 and 8; 0 means the data length

protected:
    bool sendCommand(BMICDevice& device) override
    {
        m_request.driveIndex = static_cast<uint16_t>((m_request.driveIndex & 0x00FF) | (driveIndexHigh << 8));
        m_request.block = parameter;
        return BmicSizing::sendBmicRecord<Trait>(*this, device, payload, transferType, cdbLength, true, true);
    }
};

template <class Trait>
class SenseControllerCommand : public ConvertedAfterRead<ControllerCommand<Trait>, Trait> {
public:
    explicit SenseControllerCommand(uint32_t parameter = 0)
        : ConvertedAfterRead<ControllerCommand<Trait>, Trait>(Interface::SysMod::Command::TransferIn, parameter)
    {
    }
};

template <class Trait>
class SetControllerCommand : public ConvertedBeforeWrite<ControllerCommand<Trait>, Trait> {
public:
    explicit SetControllerCommand(uint32_t parameter = 0)
        : ConvertedBeforeWrite<ControllerCommand<Trait>, Trait>(Interface::SysMod::Command::TransferOut, parameter)
    {
    }
    SetControllerCommand(const void* bytes, std::size_t length, uint32_t parameter = 0)
        : ConvertedBeforeWrite<ControllerCommand<Trait>, Trait>(Interface::SysMod::Command::TransferOut, bytes,
                                                                length, parameter)
    {
    }
};

template <class Trait>
class NoTransferControllerCommand : public ControllerCommand<Trait> {
public:
    explicit NoTransferControllerCommand(uint32_t parameter = 0)
        : ControllerCommand<Trait>(Interface::SysMod::Command::TransferNone, parameter)
    {
    }
};

// A physical drive's index goes into CDB byte 2 (low byte) and byte 9 (high
// byte). The flag argument does not change the request.
template <class Trait, bool Flag = false>
class SensePhysicalDriveCommand : public SenseControllerCommand<Trait> {
public:
    explicit SensePhysicalDriveCommand(uint16_t driveIndex)
        : SenseControllerCommand<Trait>(static_cast<uint32_t>(driveIndex) << 24)
    {
        this->driveIndexHigh = static_cast<uint8_t>(driveIndex >> 8);
    }
};

template <class Trait, bool Flag = false>
class SetPhysicalDriveCommand : public SetControllerCommand<Trait> {
public:
    explicit SetPhysicalDriveCommand(uint16_t driveIndex)
        : SetControllerCommand<Trait>(static_cast<uint32_t>(driveIndex) << 24)
    {
        this->driveIndexHigh = static_cast<uint8_t>(driveIndex >> 8);
    }
};

template <class Trait>
class LogicalDriveCommand : public BmicCommand {
public:
    using Payload = typename Trait::Payload;

    LogicalDriveCommand(Interface::SysMod::Command::EnTransferType transfer, uint16_t drive)
        : logicalDrive(drive), transferType(transfer)
    {
    }
    LogicalDriveCommand(Interface::SysMod::Command::EnTransferType transfer, uint16_t drive, const void* bytes,
                        std::size_t length)
        : logicalDrive(drive), payload(bytes, length), transferType(transfer)
    {
    }

    uint16_t logicalDrive = 0;     // CDB byte 1 (low byte) and byte 9 (high byte)
    uint32_t cdbLength = 0;
    Common::copy_ptr<Payload> payload;
    Interface::SysMod::Command::EnTransferType transferType;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        m_request.driveIndex = logicalDrive;
        m_request.block = 0;
        const bool large =
            device.maxLogicalUnits() > StructureLayouts::SmallLogicalUnits ||
            device.maxPhysicalUnits() > StructureLayouts::SmallPhysicalUnits;
        return BmicSizing::sendBmicRecord<Trait>(*this, device, payload, transferType, cdbLength, large, false);
    }
};

template <class Trait>
class SenseLogicalDriveCommand : public ConvertedAfterRead<LogicalDriveCommand<Trait>, Trait> {
public:
    explicit SenseLogicalDriveCommand(uint16_t drive)
        : ConvertedAfterRead<LogicalDriveCommand<Trait>, Trait>(Interface::SysMod::Command::TransferIn, drive)
    {
    }
};

template <class Trait>
class SetLogicalDriveCommand : public ConvertedBeforeWrite<LogicalDriveCommand<Trait>, Trait> {
public:
    explicit SetLogicalDriveCommand(uint16_t drive)
        : ConvertedBeforeWrite<LogicalDriveCommand<Trait>, Trait>(Interface::SysMod::Command::TransferOut, drive)
    {
    }
    SetLogicalDriveCommand(uint16_t drive, const void* bytes, std::size_t length)
        : ConvertedBeforeWrite<LogicalDriveCommand<Trait>, Trait>(Interface::SysMod::Command::TransferOut, drive,
                                                                  bytes, length)
    {
    }
};

template <class Trait>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    explicit NoTransferLogicalDriveCommand(uint16_t drive)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TransferNone, drive)
    {
    }
};
