// A controller's encryption messages, each row told on its own.
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

void encryptionStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    lists.addEveryMatch(kEncryptionStatusRows, EncryptionGroup::Each, *device);
}

} // namespace KVXSDL_PRIVATE
