// Named BMIC sense records over the command templates: the encryption
// status senses (opcode 1Eh with their sub-command as the parameter), the
// power-mode and board-power reads, and the sub-reads of the cache status
// command (opcode C1h with a selector and a logical unit).
#pragma once

#include "common/text/SecretWipe.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdint>

// An encryption status sense whose parameter is always the sub-command N,
// whatever the record held before it was sent. The answer may name keys
// or carry one: its payload is zeroed before it is freed.
template <class Command, class Trait, unsigned N>
class SenseEncryptionClass : public Command {
public:
    static constexpr unsigned SubCommand = N;

    SenseEncryptionClass() = default;
    ~SenseEncryptionClass() override { Common::wipeBytes(this->payload.bytes(), this->payload.size()); }

protected:
    bool sendCommand(BMICDevice& device) override
    {
        this->parameter = N;
        return Command::sendCommand(device);
    }
};

// Its parameter word is 1.
class GetPowerMode : public SenseControllerCommand<GetPowerModeTrait> {
public:
    GetPowerMode() : SenseControllerCommand<GetPowerModeTrait>(1) {}
};

class GetTotalBoardPower : public SenseControllerCommand<GetTotalBoardPowerTrait> {
};

// A read of the cache status command selected by `selector` for one logical
// unit. Its size is the controller's learned size for the code (512 at
// first, then learned); it is never probed.
class SenseControllerCacheConfigStatusBase : public SenseControllerCommand<SenseSSDCacheLUNTrait> {
public:
    SenseControllerCacheConfigStatusBase(uint16_t logicalUnit, uint32_t selectorValue)
        : lun(logicalUnit), selector(selectorValue)
    {
    }

    uint16_t lun;
    uint32_t selector;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        parameter = (selector << 16) | lun;
        m_request.block = parameter;
        m_request.driveIndex = static_cast<uint16_t>(1u | (driveIndexHigh << 8));
        return BmicSizing::sendBmicRecord<SenseSSDCacheLUNTrait>(*this, device, payload, transferType, cdbLength,
                                                                 false, false);
    }
};

// The SSD cache hit and miss counters of one logical unit (selector 1).
class SenseControllerCacheConfigStatistics : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigStatistics(uint16_t logicalUnit)
        : SenseControllerCacheConfigStatusBase(logicalUnit, 1)
    {
    }
};

// The memory set aside for SSD caching and the caching algorithms.
class SenseControllerCacheRamInfo : public SenseControllerCacheConfigStatusBase {
public:
    static constexpr uint32_t Selector = 3;
    SenseControllerCacheRamInfo() : SenseControllerCacheConfigStatusBase(0, Selector) {}
};

// The monitoring and performance statistics the controller keeps for one
// physical drive. The parameter carries, from its most significant byte
// down, the drive number's low byte, the statistics set (since the factory
// or since the last reset), the sub-command and 0; the drive number's high
// byte goes into the drive-index high byte.
class SenseMNPStatistics : public SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false> {
public:
    static constexpr uint8_t SinceFactory = 0;
    static constexpr uint8_t SinceReset = 1;
    static constexpr uint8_t StatisticsSubCommand = 2;

    SenseMNPStatistics(uint16_t driveNumber, uint8_t statisticsSet, uint8_t subCommand = StatisticsSubCommand)
        : SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false>(driveNumber), bStatisticsSet(statisticsSet),
          bSubCommand(subCommand), m_driveNumber(driveNumber)
    {
    }

    uint8_t bStatisticsSet;
    uint8_t bSubCommand;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        parameter = (static_cast<uint32_t>(m_driveNumber & 0xFFu) << 24) |
                    (static_cast<uint32_t>(bStatisticsSet) << 16) | (static_cast<uint32_t>(bSubCommand) << 8);
        return SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false>::sendCommand(device);
    }

private:
    uint16_t m_driveNumber;
};
