// The creators of this layer's own operations, handed to the registration
// beside those of the higher layers.
#include "operations/discovery/StorageModuleTypes.h"

namespace Interface {
namespace StorageMod {

OperationCreatorList discoveryCreators()
{
    OperationCreatorList creators;
    return creators;
}

} // namespace StorageMod
} // namespace Interface
