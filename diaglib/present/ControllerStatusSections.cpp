// The controller sections after the state rows, in the order they run. The
// cache-state rows join the first list and the rows every array controller
// gets (cache status, battery, power, mode, NVRAM, configuration,
// encryption) the second, as they are built.
#include "diaglib/present/StatusSections.h"

namespace KVXSDL_PRIVATE {

const std::vector<StatusSection>& cacheProblemSections()
{
    static const std::vector<StatusSection> sections = {cacheStateStatus};
    return sections;
}

const std::vector<StatusSection>& everyControllerSections()
{
    static const std::vector<StatusSection> sections = {cacheStatusStatus, controllerNoticeStatus,
                                                         encryptionStatus};
    return sections;
}

} // namespace KVXSDL_PRIVATE
