#include "fsaapi/adapter/FsaGeneralInfoAnswers.h"

namespace {

// A presence bit (byte.bit) of the properties answer.
bool present(const FsaByteReader& p, unsigned byte, unsigned bit) { return ((p.u8(byte) >> bit) & 1u) != 0; }
uint32_t bitOf(const FsaByteReader& p, unsigned byte, unsigned bit) { return (p.u8(byte) >> bit) & 1u; }

uint32_t controllerModeFromCode(uint8_t code)
{
    switch (code) {
    case 0:
        return 3;
    case 3:
        return 2;
    case 6:
        return 1;
    case 8:
        return 4;
    case 18:
        return 5;
    default:
        return 0;
    }
}

void nibbles(const FsaByteReader& p, unsigned offset, uint8_t (&out)[8])
{
    const uint32_t word = p.u32(offset);
    for (unsigned i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>((word >> (4 * i)) & 0xFu);
}

void applyGroupFlags(FSA_GENERAL_INFO2& info, const FsaByteReader& p)
{
    if (!present(p, 7, 3))
        return;
    info.dynGroupFlags = 1;
    if (!present(p, 7, 4))
        return;
    info.dynGroupFlags = 3;
    if (present(p, 7, 5))
        info.dynGroupFlags = 7;
    if (present(p, 7, 6))
        info.dynGroupFlags |= 0x8;
    if (present(p, 7, 7))
        info.dynGroupFlags |= 0x4;
    if (present(p, 8, 1))
        info.dynGroupFlags |= 0x20;
    if (present(p, 10, 0))
        info.dynGroupFlags |= 0x40;
    info.dynNibble84High = p.u8(132) >> 4;
    info.dynNibble86 = p.u8(134) & 0xFu;
    info.dynNibble84Low = p.u8(132) & 0xFu;
    for (unsigned i = 0; i < 11; ++i)
        info.dynTable88[i] = p.u16(136 + 2 * i);
    if ((info.dynGroupFlags & 0x20) != 0) {
        info.dynPropA0 = p.u16(160);
        info.dynPropA2 = p.u32(162);
        info.dynPropA6 = p.u64(166);
        info.dynPropAE = p.u64(174);
    }
    if ((info.dynGroupFlags & 0x40) != 0) {
        info.dynProp53 = p.u8(83);
        info.dynPropB6 = p.u16(182);
        info.dynPropD2 = p.u16(210);
    }
}

void applyPowerManagement(FSA_GENERAL_INFO2& info, const FsaByteReader& p)
{
    const uint8_t pm = p.u8(92);
    if (present(p, 5, 4))
        info.fsaPowerManagementFlags = (info.fsaPowerManagementFlags & ~0x7u) | (pm & 0x7u);
    if (present(p, 5, 5))
        info.fsaPowerManagementFlags = (info.fsaPowerManagementFlags & ~0x18u) | (pm & 0x18u);
    if (present(p, 5, 6)) {
        info.stayAwakeStart = p.u32(96);
        info.stayAwakeEnd = p.u32(100);
    }
    if (present(p, 5, 7)) {
        info.spinUpLimit1 = p.u32(104);
        info.spinUpLimit2 = p.u32(108);
    }
    if (present(p, 6, 0))
        info.utcToLocalMinutes = p.u32(112);
    if (present(p, 6, 1))
        info.adapterTimeSeconds = p.u32(116);
    if (present(p, 6, 2)) {
        info.fsaPowerManagementFlags |= 0x20;
        info.fsaPowerManagementFlags = (info.fsaPowerManagementFlags & ~0x40u) | (bitOf(p, 92, 5) << 6);
        const uint32_t count = (p.u16(92) >> 6) & 0x7Fu;
        if (count != 0)
            info.stayAwakeCount = static_cast<uint8_t>(count);
    }
}

} // namespace

void FsaReencodeDynamicProperties(unsigned char (&properties)[FSA_DYN_PROPS_SIZE])
{
    FsaByteWriter record(properties, sizeof properties);
    const uint32_t word = record.reader().u32(44);
    const uint32_t rest = word >> 1;
    const uint32_t code = rest == 1 ? 2 : rest == 2 ? 0 : 4;
    record.u32(44, (word & 1u) | (code << 1));
}

void FsaApplyDynamicProperties(FSA_GENERAL_INFO2& info, const FsaByteReader& p, bool driverSupportsJbod)
{
    info.fsaPowerManagementFlags = 0;
    info.stayAwakeStart = info.stayAwakeEnd = 0;
    info.spinUpLimit1 = info.spinUpLimit2 = 0;
    info.utcToLocalMinutes = 0;
    info.adapterTimeSeconds = 0;
    info.stayAwakeCount = 0;
    info.dynGroupFlags = 0;
    info.dynPresence = 0;
    info.dynBit32_2 = -1;

    if (present(p, 4, 0)) {
        info.fsaFeatureFlags |= 1u;
        info.taskPriorityCode = p.u32(44) >> 1;
    }
    if (present(p, 5, 2)) {
        info.fsaFeatureFlags |= 2u;
        info.performanceMode = p.u32(88);
    }
    if (present(p, 7, 1))
        info.controllerModeCode = controllerModeFromCode(p.u8(121));
    applyGroupFlags(info, p);
    applyPowerManagement(info, p);
    if (present(p, 6, 4))
        info.dynProp35 = p.u8(53);
    if (present(p, 6, 3)) {
        info.ncqSupportFlags |= 0x80;
        info.ncqEnabled = bitOf(p, 48, 5);
    }
    if (present(p, 6, 5))
        info.ssdFlushFetchRate = p.u16(54);
    if (present(p, 6, 7))
        info.dirtyPageThreshold = p.u8(120);
    if (present(p, 5, 3)) {
        info.fsaSupportedOptions |= 1u << FSA_OPT_STATISTICS;
        info.statisticsEnabled = bitOf(p, 48, 4);
    }
    if (driverSupportsJbod)
        info.fsaFeatureFlags |= 0x80;
    if (present(p, 6, 6)) {
        info.ssdReadFactor = p.u8(58);
        info.ssdWriteFactor = p.u8(59);
    }
    if (present(p, 7, 0))
        info.ssdCacheStateBits |= 0x100 | (bitOf(p, 48, 6) << 9);
    if (present(p, 8, 0))
        info.ssdCacheStateBits |= 0x400 | (bitOf(p, 48, 7) << 11);
    if (present(p, 8, 2))
        info.dynPropBE = p.u16(190);
    if (present(p, 8, 3))
        info.dynBit31_0 = bitOf(p, 49, 0);
    if (present(p, 8, 4)) {
        const uint32_t code = (p.u8(49) >> 1) & 3u;
        info.dynCode31 = code == 1 ? 0 : code == 2 ? 1 : 2;
    }
    if (present(p, 4, 3))
        info.fsaDeviceCachePolicy = p.u8(52);
    if (present(p, 8, 7))
        info.dynPropB9 = p.u8(185);
    if (present(p, 9, 0))
        info.dynStripeCode = p.u8(184) == 10 ? 6 : 12;
    if (present(p, 9, 1))
        info.dynBit31_4 = bitOf(p, 49, 4);
    if (present(p, 9, 2))
        info.dynBit31_5 = bitOf(p, 49, 5);
    if (present(p, 9, 3))
        info.dynBit31_6 = bitOf(p, 49, 6);
    if (present(p, 9, 4))
        info.dynBit31_7 = bitOf(p, 49, 7);
    if (present(p, 9, 5))
        info.dynCode32 = p.u8(50) & 3u;
    if (present(p, 7, 2))
        info.dynProp7C = p.u64(124);
    if (present(p, 8, 6))
        info.dynProp52 = p.u8(82);
    if (present(p, 9, 6)) {
        info.dynPortCount = p.u32(204);
        nibbles(p, 192, info.dynNibblesC0);
        nibbles(p, 196, info.dynNibblesC4);
        nibbles(p, 200, info.dynNibblesC8);
        nibbles(p, 204, info.dynNibblesCC);
    }
    if (present(p, 9, 7)) {
        info.dynPresence = 1;
        info.dynPropD0 = p.u8(208);
        const bool none = p.u8(208) == 0;
        info.dynPropD4 = none ? 255 : p.u8(212);
        info.dynPropD6 = none ? 255 : p.u8(214);
        info.dynPropD8 = none ? 255 : p.u8(216);
        info.dynPropDA = none ? 255 : p.u8(218);
    }
    if (present(p, 10, 1))
        info.dynBit32_2 = static_cast<int32_t>(bitOf(p, 50, 2));
}
