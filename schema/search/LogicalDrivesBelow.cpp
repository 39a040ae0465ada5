#include "schema/search/LogicalDrivesBelow.h"

#include "common/containers/RememberedCast.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/search/TrackedKindBelow.h"

namespace Schema {
namespace {

bool isLogicalDrive(const Core::Device& device)
{
    // Asked of every device below the start as the walk is made: the cast
    // is remembered per class.
    return Common::rememberedCast<const LogicalDrive>(&device) != nullptr;
}

thread_local TrackedKindBelow t_logicalDrives(isLogicalDrive,
                                              Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);

} // namespace

Common::shared_ptr<Core::Device> logicalDriveWithSignatureBelow(const Common::shared_ptr<Core::Device>& start,
                                                                const std::string& signature)
{
    return t_logicalDrives.first(start, [&](const Common::shared_ptr<Core::Device>& drive) {
        return drive->hasAttributeAndIs("ATTR_NAME_SIGNATURE", signature);
    });
}

} // namespace Schema
