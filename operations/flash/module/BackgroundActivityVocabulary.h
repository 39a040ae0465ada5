// The arguments of the background-activity pause and resume, each a text
// equal to its identifier.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace FlashMod {
namespace BackgroundActivity {
VOCABULARY_TEXT(ATTR_NAME_BACKGROUND_ACTIVITY_STATE)
VOCABULARY_TEXT(ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE)
VOCABULARY_TEXT(ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE)
VOCABULARY_TEXT(ATTR_NAME_DISABLE_HOTPLUG_EVENTS)
VOCABULARY_TEXT(ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE)
VOCABULARY_TEXT(ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE)
} // namespace BackgroundActivity
} // namespace FlashMod
} // namespace Interface
