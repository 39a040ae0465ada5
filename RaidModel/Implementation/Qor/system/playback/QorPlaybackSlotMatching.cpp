// Matching saved drives to live drives by enclosure and slot: before the
// playback touches anything, the channel and device numbers of the saved
// controller drives and of the saved logical drives' members become those
// of the live drives at the same enclosure and slot.
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/system/System.h"

#include <string>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;
using QorPlaybackMembers::hardDrivesOf;

constexpr const char* NotSpecified = "The EnclosureID/SlotID is not specified in Input XML";
constexpr const char* NotSpecifiedUnder =
    "The EnclosureID/SlotID is not specified in Input XML for a physical device under the logical device";
constexpr const char* NotPresent =
    "The EnclosureID/SlotID specified in Input XML is not present in the current system. EnclosureID =";

// Zero counts as set here, so a saved slot 0 is still searched for among the live drives before
// notPlaced reports it.
bool isSet(uint64_t id)
{
    return id != Addr::Unset;
}

std::string number(uint64_t value)
{
    // Only the low 32 bits are kept and read as signed, so 4294967295 prints as -1.
    return std::to_string(static_cast<int>(static_cast<uint32_t>(value)));
}

// The cast is unchecked: type must name the class that T stands for, as "HardDrive" goes with
// HardDrive.
template <class T> std::vector<T*> below(const RaidObject& root, const char* type)
{
    RaidObjectList nodes;
    root.getChildren(nodes, type, true, true);
    std::vector<T*> typed;
    for (RaidObject* node : nodes)
        typed.push_back(static_cast<T*>(node));
    return typed;
}

// An item no live drive took: reported unless its slot is unset; false
// stops the playback.
bool notPlaced(QorPlayback& playback, uint64_t enclosure, uint64_t slot, const LogicalDrive* under)
{
    // An item without a slot asks for no place, so it keeps its saved channel and device. Only the
    // slot is looked at: a set slot with an unset enclosure is still reported.
    if (!isSet(slot))
        return true;
    // Slot 0 that matched no live drive is logged as not specified rather than as missing. For a
    // member the logical drive's number is added, since the text names no place to find it by.
    if (slot == 0) {
        if (under == nullptr) {
            playback.lineAfterStamp(std::string("   ") + NotSpecified + " \n", NotSpecified);
        } else {
            const std::string drive = number(under->getAddr().getLogicalDriveID());
            playback.lineAfterStamp(std::string("   ") + NotSpecifiedUnder + " " + drive + "\n",
                                    std::string(NotSpecifiedUnder) + " " + drive + " ");
        }
    } else {
        const std::string debug = "The EnclosureID/SlotID specified in Input XML is not present in the current system. "
                                  "EnclosureID = " + number(enclosure) + " SlotID = " + number(slot);
        // For a controller drive at enclosure 2 and slot 5 the line ends in "EnclosureID = 2
        // SlotID = 5"; a member's line has one blank fewer before SlotID.
        playback.lineAfterStamp(std::string("   ") + NotPresent + " " + number(enclosure) + (under == nullptr ? "  SlotID = " : " SlotID = ") +
                                    number(slot) + "\n",
                                debug);
    }
    return playback.passOver(true, true);
}

} // namespace

// Changes addresses in place while it walks, so after a false the items already placed keep their
// new addresses. compareConfig runs this before its other checks and creations, which then see the
// changed numbers, and turns a false into return code -1.
bool QorSystem::assignDeviceIDfromSlotID(System& saved, System& live)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::assignDeviceIDfromSlotID(pNewSystemIN,curSystemIN)");
    // QorPlayback needs a result to work with, but this one is dropped at the end: the caller
    // learns of a failure only from the returned bool.
    Ret scratch(0);
    QorPlayback playback(*this, saved, live, scratch);
    for (unsigned long s = 0; s < saved.getNumAdapters(); ++s) {
        Adapter* savedAdapter = saved.getAdapter(s);
        if (savedAdapter == nullptr)
            continue;
        // The search goes on after a match, so each live object that carries the number is applied
        // in turn and the last one's addresses stand. A saved controller without a match is passed
        // by without a line.
        for (unsigned long l = 0; l < live.getNumAdapters(); ++l) {
            Adapter* liveAdapter = live.getAdapter(l);
            if (liveAdapter == nullptr || controllerNumber(*liveAdapter) != controllerNumber(*savedAdapter))
                continue;
            const std::vector<HardDrive*> liveDrives = hardDrivesOf(*liveAdapter);
            const std::vector<HardDrive*> savedDrives = hardDrivesOf(*savedAdapter);
            // Controller drives, when the saved controller has as many.
            if (savedDrives.size() == liveDrives.size()) {
                // With unequal counts no controller drive is changed or reported here, but the
                // logical drives' members below are still matched.
                for (HardDrive* sd : savedDrives) {
                    bool placed = false;
                    // Both ids are needed to search. When one is unset the drive goes straight to
                    // notPlaced, which stays silent if it is the slot.
                    if (isSet(sd->getEnclosureID()) && isSet(sd->getSlotID())) {
                        for (HardDrive* ld : liveDrives) {
                            if (ld->getEnclosureID() != sd->getEnclosureID() || ld->getSlotID() != sd->getSlotID())
                                continue;
                            sd->getAddr().setChannelID(ld->getAddr().getChannelID());
                            sd->getAddr().setDeviceID(ld->getAddr().getDeviceID());
                            placed = true;
                            // The first live drive at the place wins.
                            break;
                        }
                    }
                    if (!placed && !notPlaced(playback, sd->getEnclosureID(), sd->getSlotID(), nullptr))
                        return false;
                }
            }
            // The members of the saved logical drives, chunk by chunk.
            const std::vector<HardDrive*> liveBelow = below<HardDrive>(*liveAdapter, "HardDrive");
            // The logical drives are numbered without gaps as far as this loop goes: the first
            // null ends it.
            for (unsigned long d = 0; savedAdapter->getLogicalDrive(d) != nullptr; ++d) {
                LogicalDrive* drive = savedAdapter->getLogicalDrive(d);
                const std::vector<Chunk*> chunks = below<Chunk>(*drive, "Chunk");
                // The position ties two lists together: the chunk at position 2 belongs to the
                // drive's hard drive number 2.
                for (size_t position = 0; position < chunks.size(); ++position) {
                    Chunk* chunk = chunks[position];
                    bool placed = false;
                    bool matchedUnplaced = false;
                    if (isSet(chunk->getEnclosureID()) && isSet(chunk->getSlotID())) {
                        for (HardDrive* ld : liveBelow) {
                            const std::vector<Chunk*> own = ld->getChunkVector();
                            // A live drive without chunks is skipped even when its place fits,
                            // because the new address is read from its first chunk and front()
                            // needs one.
                            if (own.empty() || ld->getEnclosureID() != chunk->getEnclosureID() ||
                                ld->getSlotID() != chunk->getSlotID())
                                continue;
                            // A saved logical drive that has no member at this position yet is
                            // given the live drive itself.
                            if (drive->getHardDrive(static_cast<unsigned long>(position)) == nullptr)
                                drive->addHardDriveVector(ld);
                            // Read again because the drive just added need not have landed at this
                            // position. If it is still null, no address is written.
                            HardDrive* member = drive->getHardDrive(static_cast<unsigned long>(position));
                            if (member != nullptr) {
                                member->getAddr().setChannelID(own.front()->getAddr().getChannelID());
                                member->getAddr().setDeviceID(own.front()->getAddr().getDeviceID());
                                placed = true;
                                break;
                            }
                            // The place does exist on the live controller, so the "not present"
                            // line would be untrue. The flag holds it back while the search goes
                            // on.
                            matchedUnplaced = true;
                        }
                    }
                    if (!placed && !matchedUnplaced &&
                        !notPlaced(playback, chunk->getEnclosureID(), chunk->getSlotID(), drive))
                        return false;
                }
            }
        }
    }
    // Also reached when no controller numbers matched and nothing was changed.
    return true;
}
