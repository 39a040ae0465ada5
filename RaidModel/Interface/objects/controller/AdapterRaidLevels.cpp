// The RAID levels a controller read from configuration XML supports, and
// the levels each can expand or migrate to, from the element's level
// attributes ("featRaid5", "maxRaid5Members", "featExpandRaid5",
// "featMorphRaid5ToRaid6" and so on).
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include <string>

namespace {

// The word that names a level in the attribute names.
struct LevelWord {
    const char* word;
    EnumRaidLevel level;
};
// The values are indexes into levelWords, so both must keep the same order: Raid5 is 2, and
// levelWords[2] is the "Raid5" entry. A word added to one needs its entry at the same place in the
// other.
enum Word {
    Raid0,
    Raid1,
    Raid5,
    Raid10,
    Raid50,
    SimpleVolume,
    SpannedVolume,
    RaidVolume,
    Raid5EE,
    Raid6,
    Raid6RS,
    Raid60,
    Raid60RS,
    Raid1E,
};
constexpr LevelWord levelWords[] = {
    {"Raid0", RAID_0},
    {"Raid1", RAID_1},
    {"Raid5", RAID_5},
    {"Raid10", RAID_10},
    {"Raid50", RAID_50},
    {"SimpleVolume", RAID_SIMPLE_VOLUME},
    {"SpannedVolume", RAID_SPANNED_VOLUME},
    {"RaidVolume", RAID_RAID_VOLUME},
    {"Raid5EE", RAID_5EE},
    {"Raid6", RAID_6},
    {"Raid6RS", RAID_6_REED_SOLOMON},
    {"Raid60", RAID_60},
    {"Raid60RS", RAID_60_REED_SOLOMON},
    {"Raid1E", RAID_1E},
};

// The targets looked at for migrations, in order.
constexpr Word morphListA[] = {Raid0,    Raid1,        Raid1E,        Raid5EE,   Raid5,
                               Raid6,    Raid6RS,      Raid10,        Raid50,    Raid60,
                               Raid60RS, SimpleVolume, SpannedVolume, RaidVolume};
// Differs from morphListA only in looking at Raid5 before Raid5EE, which shows in the order of
// migrationLevels.
constexpr Word morphListB[] = {Raid0,    Raid1,        Raid1E,        Raid5,     Raid5EE,
                               Raid6,    Raid6RS,      Raid10,        Raid50,    Raid60,
                               Raid60RS, SimpleVolume, SpannedVolume, RaidVolume};
// Leaves out Raid5EE, so for Raid6 and Raid6RS an attribute such as "featMorphRaid6ToRaid5EE" is
// never read.
constexpr Word morphListC[] = {Raid0,        Raid1,         Raid1E,    Raid5,  Raid6,
                               Raid6RS,      Raid10,        Raid50,    Raid60, Raid60RS,
                               SimpleVolume, SpannedVolume, RaidVolume};

struct MorphList {
    const Word* words;
    size_t count;
};
// Takes the count from the array type, so it follows a list that grows. The result only points at
// the array, which must therefore outlive it, as the constants above do.
template <size_t N> constexpr MorphList listOf(const Word (&words)[N]) { return {words, N}; }

struct LevelRecord {
    const char* gate;  // null: always supported
    Word word;
    bool controllerStripeSizes;  // else 1 and 1
    uint64_t minMembers;
    const char* maxMembersAttribute;  // null: maxMembers is the constant below
    uint64_t maxMembers;
    bool dedicatedSpares;  // "maxDedicatedSparesPerLogicalDrive", else 0
    MorphList morphs;
};
// The order here is the order of the entries in raidSupportInfo. Raid5EE, Raid6RS and Raid60RS
// have gates of their own but share the member limit attribute of Raid5, Raid6 and Raid60.
constexpr LevelRecord levelRecords[] = {
    {"featRaid0", Raid0, true, 2, "maxRaid0Members", 0, false, listOf(morphListA)},
    {"featRaid1", Raid1, false, 2, nullptr, 2, true, listOf(morphListB)},
    {"featRaid5", Raid5, true, 3, "maxRaid5Members", 0, true, listOf(morphListB)},
    {"featRaid10", Raid10, true, 4, "maxRaid10Members", 0, true, listOf(morphListB)},
    {"featRaid50", Raid50, true, 6, "maxRaid50Members", 0, true, listOf(morphListB)},
    {nullptr, SimpleVolume, false, 1, nullptr, 1, false, listOf(morphListB)},
    {"featSpannedVolume", SpannedVolume, false, 2, "maxSpannedVolumeMembers", 0, false,
     listOf(morphListB)},
    {"featRaidVolume", RaidVolume, false, 2, "maxRaidVolumeMembers", 0, true, listOf(morphListB)},
    {"featRaid5EE", Raid5EE, true, 3, "maxRaid5Members", 0, true, listOf(morphListB)},
    {"featRaid6", Raid6, true, 4, "maxRaid6Members", 0, true, listOf(morphListC)},
    {"featRaid6RS", Raid6RS, true, 4, "maxRaid6Members", 0, true, listOf(morphListC)},
    {"featRaid60", Raid60, true, 8, "maxRaid60Members", 0, true, listOf(morphListB)},
    {"featRaid60RS", Raid60RS, true, 8, "maxRaid60Members", 0, true, listOf(morphListB)},
    {"featRaid1E", Raid1E, true, 3, "maxRaid1EMembers", 0, true, listOf(morphListB)},
};

}  // namespace

// Needs attributes, minStripeSize and maxStripeSize filled beforehand. It appends without
// clearing, so a second call would list each supported level twice. With featRaid5,
// featExpandRaid5 and featMorphRaid5ToRaid6 at 1, maxRaid5Members at 16 and no other morph set,
// the Raid5 entry gets 3 to 16 members and the migration levels RAID_5 and RAID_6.
void Adapter::appendRaidSupportInfo() {
    uint64_t dedicatedSpares = attributes.GetULong("maxDedicatedSparesPerLogicalDrive");
    for (const LevelRecord& record : levelRecords) {
        // The null test has to come first, since SimpleVolume has no gate name to look up.
        if (record.gate != nullptr && attributes.GetLong(record.gate) == 0)
            continue;
        const LevelWord& own = levelWords[record.word];
        RaidSupportInfo info;
        info.raidLevel = own.level;
        if (record.controllerStripeSizes) {
            info.minStripeSize = minStripeSize;
            info.maxStripeSize = maxStripeSize;
        }
        info.minMembers = record.minMembers;
        info.maxMembers =
            record.maxMembersAttribute != nullptr
                ? static_cast<uint64_t>(attributes.GetLong(record.maxMembersAttribute))
                : record.maxMembers;
        info.maxDedicatedSpares = record.dedicatedSpares ? dedicatedSpares : 0;
        // Expanding counts as a migration to the same level, and it is filed ahead of the morph
        // targets.
        if (attributes.GetLong((std::string("featExpand") + own.word).c_str()) != 0)
            info.migrationLevels.push_back(own.level);
        for (size_t i = 0; i < record.morphs.count; ++i) {
            const LevelWord& target = levelWords[record.morphs.words[i]];
            // The name has a direction: Raid5 to Raid6 and Raid6 to Raid5 are separate attributes,
            // and one does not imply the other.
            std::string name = std::string("featMorph") + own.word + "To" + target.word;
            if (attributes.GetLong(name.c_str()) != 0)
                info.migrationLevels.push_back(target.level);
        }
        raidSupportInfo.push_back(info);
    }
}
