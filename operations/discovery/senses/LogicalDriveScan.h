// The walk over a controller's logical drives that array and physical-drive
// discovery share: numbers 0, 1, 2, ... are sensed (configuration, then
// status) while the operation's return still holds success, below the
// controller's logical-unit limit, until as many logical drives as the
// identify answer counts have been found; the walk ends at the limit
// however many the count still misses. A failing sense leaves its status
// in the return, which ends the walk. Senses that the running
// re-enumeration already had from the controller are taken from `senses`.
#pragma once

#include "core/operations/OperationReturn.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"
#include "operations/discovery/senses/CommandAnswer.h"

#include <algorithm>

namespace Operations {

using ConfigurationSense = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using StatusSense = SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait>;
using OriginalConfigurationSense = SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait>;
using IdentifySense = SenseControllerCommand<IdentifyControllerTrait>;

// The count of configured logical drives of an identify answer, at most
// the largest logical-unit limit a controller is taken at.
inline unsigned int configuredLogicalDrives(const Common::WireBytes& identify)
{
    const unsigned char count = identify.u8(IdentifyField::ConfiguredLogicalDrives);
    const unsigned int configured = count == IdentifyField::CountInExtendedField
                                        ? identify.le16(IdentifyField::ExtendedLogicalUnitCount)
                                        : count;
    return std::min<unsigned int>(configured, Schema::LargestLogicalUnits);
}

// `visit(number, configuration, status)` answers whether the logical drive
// counts as found.
template <class Visit>
void scanLogicalDrives(BMICDevice& bmic, const Common::WireBytes& identify, Core::OperationReturn& result,
                       Visit visit, const EnumerationSenses& senses = EnumerationSenses())
{
    const unsigned int configured = configuredLogicalDrives(identify);
    // The limit is the controller's, asked once: a sense changes no limit.
    const unsigned int limit = bmic.maxLogicalUnits();
    unsigned int found = 0;
    for (unsigned int n = 0; result && n < limit && found < configured; ++n) {
        const unsigned short number = static_cast<unsigned short>(n);
        ConfigurationSense configuration(number);
        if (!senses.execute<SenseLogicalDriveConfigurationTrait>(configuration, bmic, number, result))
            continue;
        StatusSense status(number);
        if (!senses.execute<SenseLogicalDriveStatusTrait>(status, bmic, number, result))
            continue;
        if (visit(number, configuration, status))
            ++found;
    }
}

} // namespace Operations
