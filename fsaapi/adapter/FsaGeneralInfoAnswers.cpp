#include "fsaapi/adapter/FsaGeneralInfoAnswers.h"

#include "fsaapi/adapter/FsaAdapterType.h"

#include <cstring>

namespace {

FSA_REVISION revisionAt(const FsaByteReader& in, size_t offset)
{
    FSA_REVISION revision;
    revision.dash = in.u8(offset);
    revision.type = in.u8(offset + 1);
    revision.minor = in.u8(offset + 2);
    revision.major = in.u8(offset + 3);
    revision.BN = in.u32(offset + 4);
    return revision;
}

void setTypeText(FSA_GENERAL_INFO2& info, const char* text)
{
    std::memset(info.adapterTypeText, 0, sizeof info.adapterTypeText);
    for (size_t i = 0; i < 20 && text[i] != '\0'; ++i)
        info.adapterTypeText[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
}

} // namespace

void FsaApplyAdapterInfo(FSA_GENERAL_INFO2& info, const FsaByteReader& adapter, bool os64BitLba)
{
    info.monitorRevision = revisionAt(adapter, 36);
    info.hardwareRevision = revisionAt(adapter, 44);
    info.biosRevision = revisionAt(adapter, 52);
    info.batteryWord = adapter.u32(76);
    info.fsaSupportedOptions = adapter.u32(80);
    if (!os64BitLba)
        info.fsaSupportedOptions &= ~(1u << FSA_OPT_64BIT_LBA);
    const bool large = FsaBit(info.fsaSupportedOptions, FSA_OPT_LARGE_FIBS);
    info.fibSize = large ? 2048 : 512;
    info.fibPayloadSize = large ? 2016 : 480;
    info.maxContainerRequestSize = large ? 1984 : 432;
    info.maxSmallRequestSize = large ? 448 : 432;
    info.processorType = FsaProcessorTypeFromCodes(adapter.u32(4), adapter.u32(8));
    info.fsaProcessorClockSpeedInMhz = adapter.u32(12);
    info.fsaAdapterExecutionMemoryInBytes = adapter.u32(16);
    info.fsaAdapterBufferMemoryInBytes = adapter.u32(20);
    info.fsaAdapterMemorySizeInBytes = adapter.u32(24);
    info.clusterWord = adapter.u32(60);
    info.clusterChannelMask = adapter.u32(64);
}

void FsaApplyAdapterType(FSA_GENERAL_INFO2& info, const FsaByteReader& adapter, const FsaByteReader* supplement,
                         uint32_t oemType)
{
    char text[21];
    info.adapterType = FsaDeriveAdapterType(adapter, supplement, oemType, text);
    setTypeText(info, text);
}

void FsaApplySupplementOptions(FSA_GENERAL_INFO2& info, const FsaByteReader& supplement)
{
    const uint32_t version = supplement.u32(32);
    if (version > 1) {
        info.fsaSupportedOptions2 = supplement.u32(36);
        info.fsaSupportedOptions3 = supplement.u32(144);
    }
    info.fsaMorphSupportMask = version > 6 ? supplement.u32(112) : FSA_MORPH_MASK_DEFAULT;
    info.fsaSupportedPerformanceModes = supplement.u32(156);
}

void FsaApplySupplementInfo(FSA_GENERAL_INFO2& info, const FsaByteReader* supplement)
{
    if (supplement == nullptr) {
        info.supplementVersion = 0;
        info.fsaMaxNumberPorts = 0;
        info.fsaSupportedOptions2 = 0;
        info.fsaPCIPhysicalSlotNumber = 0xFFFF;
        info.fsaMorphSupportMask = FSA_MORPH_MASK_DEFAULT;
        return;
    }
    const FsaByteReader& s = *supplement;
    const uint32_t version = s.u32(32);
    info.supplementVersion = version;
    info.fsaMaxNumberPorts = s.u32(28);
    info.fsaNumSasPorts = s.u16(56);
    info.worldWideName = s.u64(136);
    FsaApplySupplementOptions(info, s);
    info.fsaPCIPhysicalSlotNumber = version > 2 && s.u8(40) != 255 ? s.u8(40) : 0xFFFF;
    if (version > 13) {
        info.bootBus = s.u8(42);
        info.bootTarget = s.u8(41) != 0 ? 255 : s.u8(43);
    }
    if (version > 4) {
        s.copy(60, info.vpdAssemblyPn, sizeof info.vpdAssemblyPn);
        s.copy(68, info.vpdFruPn, sizeof info.vpdFruPn);
        s.copy(76, info.vpdBatteryFruPn, sizeof info.vpdBatteryFruPn);
        s.copy(84, info.vpdECVersion, sizeof info.vpdECVersion);
    }
    if (version > 5)
        info.flashFirmwareRevision = revisionAt(s, 104);
    if (version > 7)
        info.flashFirmwareBootRevision = revisionAt(s, 116);
    if (version > 10) {
        info.fsaHostBusType = s.u8(160);
        info.fsaHostBusWidth = s.u8(161);
        info.fsaHostBusSpeed = s.u16(162);
        info.cachePoolMaxDrives = s.u8(164);
        info.maxDiskExtraTasks = s.u8(165);
        info.cachePoolMaxCapacity = s.u64(168);
    }
    if (version > 11) {
        info.cpldVersionLoaded = s.u8(166);
        info.cpldVersionInFlash = s.u8(167);
    }
    info.cpldVersionsValid = version > 11 ? 1 : 0;
    if (FsaBit(info.fsaSupportedOptions3, FSA_OPT3_HISTORY_LOG_LEVEL))
        info.historyLogLevel = s.u32(176);
    if (version > 14) {
        info.supportedControllerModes = s.u16(192);
        info.fsaSupportedOptions4 = s.u32(196);
    }
}

void FsaApplyEnvironmentInfo(FSA_GENERAL_INFO2& info, const FsaByteReader& environment)
{
    info.heatSensorTemperature = environment.u16(36);
    info.heatSensorThresholdLo = environment.u16(40);
    info.heatSensorThresholdHi = environment.u16(42);
}

void FsaApplyPowerBackup(FSA_GENERAL_INFO2& info, const FsaByteReader& backup)
{
    const uint8_t bits = backup.u8(4);
    info.backupByte = bits;
    info.backupState = bits & 7u;
    info.backupFlag3 = (bits >> 3) & 1u;
    info.backupFlag5 = (bits >> 5) & 1u;
    info.backupLevel = backup.u8(5);
}

bool FsaApplyContainerCount(FSA_GENERAL_INFO2& info, uint32_t count, uint32_t accessible, uint32_t third,
                            const unsigned char* buffer, uint32_t bufferSize)
{
    const bool thirdIsLimit = FsaBit(info.fsaSupportedOptions3, 28) &&
                              (info.controllerModeCode == 1 || info.controllerModeCode == 4);
    if (count == 0 || (thirdIsLimit ? third > 255 : count - 1u > 255u))
        return false;
    info.fsaMaxContainerNumber = count - 1;
    info.fsaMaxAccessibleContainers = accessible;
    info.thirdContainerCount = third;
    std::memset(info.containerCountBuffer, 0, sizeof info.containerCountBuffer);
    if (buffer != nullptr)
        std::memcpy(info.containerCountBuffer, buffer, bufferSize < sizeof info.containerCountBuffer ? bufferSize : sizeof info.containerCountBuffer);
    return true;
}
