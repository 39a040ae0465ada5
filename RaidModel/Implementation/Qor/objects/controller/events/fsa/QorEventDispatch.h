// The choice of event decoder by event type, with the address parts each
// type names.
#pragma once

#include "RaidLib/types/Addr.h"
#include "fsaapi/aif/FsaEventPoll.h"

class XMLWriter;

// Writes the attributes of the decoder for the event's type (the base
// attributes first) and sets the address parts the type's rule names on
// top of what `address` already holds. Answers the decoder's event-type
// text ("UNKNOWN" for a type the decoders do not know).
const char* QorDecodeEvent(const tag_FSA_EVENT& event, Addr& address, XMLWriter* writer);
