// The saved controller's spares checked once its element is read: each is
// of a kind its family makes. A firmware-API adapter makes global and
// dedicated spares; a framework-family controller makes a spare of its
// arrays, dedicated or auto-replace as the array's spare mode says. A
// file giving another type would be played as another spare or as none
// (the framework family goes by the drive's state and the array's mode,
// the firmware API passes an auto-replace type over), and is refused
// before anything is made of it.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <string>

namespace {

// The array spare modes a framework-family controller gives an
// auto-replace spare's array; any other mode is that of dedicated spares.
bool autoReplaceMode(const std::string& mode) { return mode == "Auto Replace" || mode == "Roaming"; }

} // namespace

void Adapter::refuseSparesNotOfFamily(const SimpleXmlParser& parser)
{
    const bool framework = isBrisnelController(this);
    for (const HardDrive* drive : hardDrives) {
        const uint64_t device = drive->getAddr().getDeviceID();
        const EnumSpareType type = drive->getSpareType();
        if (!framework) {
            if (type == SPARE_AUTO_REPLACE)
                refuseFile(parser, "spare type the family does not make", device);
            continue;
        }
        if (type == SPARE_GLOBAL)
            refuseFile(parser, "spare type the family does not make", device);
        if (drive->getState() != PD_STATE_HOT_SPARE)
            continue;
        if (type != SPARE_DEDICATED && type != SPARE_AUTO_REPLACE)
            refuseFile(parser, "spare without a spare type", device);
        // The drive names the arrays it serves by number.
        for (const Array* named : drive->getAssignedArrays())
            for (const Array* served : arrays)
                if (named != nullptr && served->getAddr().getArrayID() == named->getAddr().getArrayID() &&
                    autoReplaceMode(served->spareRebuildMode) != (type == SPARE_AUTO_REPLACE))
                    refuseFile(parser, "spare type other than its array's spare mode", device);
    }
}
