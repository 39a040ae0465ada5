// The operations of the layers above the configuration module that its
// registration table names: handed to the module when the back end starts
// it.
#pragma once

#include "operations/config/module/ConfigModule.h"

Interface::ConfigMod::OperationCreatorList configModuleCreators();
