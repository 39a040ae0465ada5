#include "fsaapi/adapter/FsaGeneralInfoAnswers.h"

#include <algorithm>

namespace {

// One entry of the container options: nine signed words at 36 * k.
struct OptionEntry {
    const FsaByteReader& options;
    unsigned k;
    int32_t word(unsigned w) const { return options.s32(36 * k + 4 * w); }
    bool absent() const { return word(0) == -1 && word(1) == -1; }
};

void clearBits(uint32_t& mask, std::initializer_list<unsigned> bits)
{
    for (unsigned bit : bits)
        mask &= ~(1u << bit);
}

} // namespace

bool FsaApplyRaidLimits(FSA_GENERAL_INFO2& record, const FsaByteReader& options, const FsaByteReader* extended)
{
    FSA_GENERAL_INFO2 info = record;
    const OptionEntry e0{options, 0}, e1{options, 1}, e2{options, 2}, e3{options, 3}, e4{options, 4}, e5{options, 5};
    uint32_t mask = 0xFFF;
    const bool spanning = e5.word(0) != -1 && e5.word(1) != -1;

    if (e0.absent()) {
        mask = 0xFFC;
        info.maxVolumeMembers = 0;
        info.volumeOptionSize = 0;
    } else {
        info.maxVolumeMembers = static_cast<uint32_t>(e0.word(1));
        info.volumeOptionSize = static_cast<uint32_t>(e0.word(5)) * 512u;
        if (e0.word(0) == 1 && e0.word(1) == 1)
            clearBits(mask, {1});
    }
    if (e4.absent())
        clearBits(mask, {2});
    if (!e1.absent()) {
        info.maxRaid0Members = static_cast<uint32_t>(e1.word(1));
        info.minStripeSize = static_cast<uint32_t>(e1.word(2)) * 512u;
        info.maxStripeSize = static_cast<uint32_t>(e1.word(3)) * 512u;
        info.stripeSizeStep = static_cast<uint32_t>(e1.word(4)) * 512u;
    } else {
        clearBits(mask, {3});
        info.maxRaid0Members = 0;
        info.minStripeSize = static_cast<uint32_t>(std::max(e0.word(2), e3.word(2))) * 512u;
        info.maxStripeSize = static_cast<uint32_t>(std::max(e0.word(3), e3.word(3))) * 512u;
        info.stripeSizeStep = static_cast<uint32_t>(std::max(e0.word(4), e3.word(4))) * 512u;
    }
    if (e2.absent())
        clearBits(mask, {4, 5});
    else if (!spanning)
        clearBits(mask, {5});
    if (e3.absent()) {
        clearBits(mask, {7, 8});
        info.maxRaid5Members = 0;
    } else {
        info.maxRaid5Members = static_cast<uint32_t>(e3.word(1));
        if (!spanning)
            clearBits(mask, {8});
    }
    info.maxLogicalDriveMembers = std::max({info.maxVolumeMembers, info.maxRaid0Members, info.maxRaid5Members});
    int32_t spares = OptionEntry{options, 0}.word(8);
    for (unsigned k = 1; k < 8; ++k)
        spares = std::min(spares, OptionEntry{options, k}.word(8));
    info.maxSpares = spares;
    info.maxGlobalSpares = spares;

    if (FsaBit(info.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS) && extended != nullptr) {
        const OptionEntry x0{*extended, 0}, x1{*extended, 1}, x2{*extended, 2};
        if (x2.absent())
            clearBits(mask, {6});
        if (x1.absent())
            clearBits(mask, {9});
        if (x0.absent())
            clearBits(mask, {10, 11});
        else if (!spanning)
            clearBits(mask, {11});
    } else {
        clearBits(mask, {6, 9, 10, 11});
    }
    info.raidSupportMask = mask;

    // Member counts size the logical-drive requests: a count beyond what
    // a request can carry is refused, and the limits stay as they were.
    if (info.maxLogicalDriveMembers > FSA_MAX_LOGICAL_DRIVE_MEMBERS)
        return false;
    record = info;
    return true;
}
