/*
 * Matches up the logical drives of two arrays: one function lists an array's drives in a
 * repeatable order, so callers can pair by index, and the others check a pair's signatures and
 * give a drive's number.
 */
#include "operations/config/arrays/mirrors/SplitMirrorPairs.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/search/DevicesDown.h"

namespace Operations {

namespace SplitMirrorPairs {

Drives byDataOffset(const Common::shared_ptr<Core::Device>& array)
{
    Drives drives;
    if (!array)
        return drives;
    for (const auto& drive :
         Schema::devicesDown(array, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
        if (drive)
            drives.push_back(drive);
    // Offsets are compared as numbers, since as text "1000" would sort before "200" and the pairs
    // would slip.
    const auto offset = [](const Common::shared_ptr<Core::Device>& drive) {
        return Common::toQWord(drive->getValueFor("ATTR_NAME_DATA_OFFSET"));
    };
    Common::sort(drives.begin(), drives.end(),
                 [&](const Common::shared_ptr<Core::Device>& a, const Common::shared_ptr<Core::Device>& b) {
                     return offset(a) < offset(b);
                 });
    return drives;
}

// Both directions must hold: signatures 11/22 (own/other) match 22/11, but not 22/33.
bool crossSigned(const Core::Device& a, const Core::Device& b)
{
    return a.getValueFor("ATTR_NAME_SIGNATURE") == b.getValueFor("ATTR_NAME_SIGNATURE_OTHER") &&
           a.getValueFor("ATTR_NAME_SIGNATURE_OTHER") == b.getValueFor("ATTR_NAME_SIGNATURE");
}

unsigned short numberOf(const Common::shared_ptr<Core::Device>& drive)
{
    // A null pointer also ends up as 0 here, because the cast of null is null.
    const auto* logical = dynamic_cast<const Schema::LogicalDrive*>(drive.get());
    return logical != nullptr ? logical->logicalDriveNumber() : 0;
}

} // namespace SplitMirrorPairs

} // namespace Operations
