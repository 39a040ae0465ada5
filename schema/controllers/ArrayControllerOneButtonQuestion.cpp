// The fixed recovery question a one-button encryption setup stores on a
// controller; a controller whose stored question equals it was set up that
// way.
#include "schema/controllers/ArrayController.h"

namespace Schema {

const char ArrayController::WriteSetEncryptionOneButtonSetupQuestion[QuestionSize] =
    "This controller was set up for encryption with one button. Its recovery answer was gener"
    "ated at setup and is not kept anywhere; recover access with the crypto officer password "
    "or a new setup. Marker of a one-button encryption setup........................";

static_assert(sizeof(ArrayController::WriteSetEncryptionOneButtonSetupQuestion) == 256,
              "the question fills the 256-byte question field with its terminator");

} // namespace Schema
