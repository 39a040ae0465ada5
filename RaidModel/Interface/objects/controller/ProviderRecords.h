// The records of a controller's drives and logical drives by the extent
// they stand for, for the arrays a saved file names: a drive's record by
// its channel, device and start sector, a logical drive's by its number
// and start sector. Each array record finds its provider's in one lookup,
// so reading many arrays takes time linear in the file. Made once when
// first asked, kept up as records are added, made anew after a removal.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class Chunk;
class RaidObject;

class ProviderRecords {
public:
    using Records = std::vector<std::pair<Chunk*, RaidObject*>>;

    // The records of `controller`'s drives (`onHardDrive`) or logical
    // drives at the extent `wanted` names, each with the drive or logical
    // drive that holds it.
    const Records& at(const RaidObject& controller, const Chunk& wanted, bool onHardDrive);
    // A node joined the controller's tree (its children are told apart).
    void noteAdded(RaidObject* node);
    void forget() { indexed = false; }

private:
    using Key = std::tuple<bool, uint64_t, uint64_t, unsigned long long>;
    static Key keyOf(const Chunk& record, bool onHardDrive);
    void add(Chunk* record, RaidObject* holder);

    std::map<Key, Records> records;
    bool indexed = false;
};
