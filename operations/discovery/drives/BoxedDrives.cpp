/*
 * Senses buses in index order and merges the drive map of each one that reports something into the
 * caller's map, stopping at the box count or the bus limit.
 */
#include "operations/discovery/drives/BoxedDrives.h"

#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {
constexpr uint32_t BusesAsked = 16;
} // namespace

void addBoxedDrives(BMICDevice& bmic, const Common::WireBytes& identify, PhysicalDriveMap& caged,
                    const EnumerationSenses& senses)
{
    const unsigned int boxes = identify.u8(IdentifyField::EnclosureCount);
    unsigned int found = 0;
    // Counts boxes found, not buses asked, so gaps do not end the search: two boxes on buses 0 and
    // 3 take four passes. A box count of 0 asks nothing.
    for (uint32_t bus = 0; found < boxes && bus < BusesAsked; ++bus) {
        SenseControllerCommand<SenseBusParametersTrait> sense(bus);
        if (!senseOncePerRun<SenseBusParametersTrait>(senses, sense, bmic, static_cast<uint16_t>(bus)))
            continue;
        const Common::WireBytes answer = answerOf(sense);
        if (answer.u8(BusField::InquiryValid) == 0 && answer.u8(BusField::BayCount) == 0 &&
            answer.u8(BusField::ExpanderCount) == 0)
            continue;
        caged.orIn(AnswerMap::BusDrives.read(answer, bmic.maxPhysicalUnits()));
        ++found;
    }
}

} // namespace Operations
