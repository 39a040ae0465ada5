// The operations of the layers above the storage module that its
// registration table names: handed to the module when the back end starts it.
#pragma once

#include "operations/discovery/module/StorageModule.h"

Interface::StorageMod::OperationCreatorList storageModuleCreators();
