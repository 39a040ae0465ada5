// The command module's own attribute values: the status words a command
// outcome is reported with, beside the framework's success and failure.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace CommandMod {

VOCABULARY_TEXT(ATTR_VALUE_STATUS_COMMUNICATION_ERROR)

} // namespace CommandMod
} // namespace Interface
