// Attribute names, attribute values, operation, association and event-source
// names are texts equal to their own identifiers. VOCABULARY_TEXT(NAME)
// defines the constant NAME with the text "NAME", so the text is written
// once and can never drift from its name. Put the constants of one module and
// device type in one namespace, for example:
//
//     namespace Interface { namespace StorageMod { namespace ArrayController {
//     VOCABULARY_TEXT(ATTR_NAME_IO_BYPASS_SUPPORTED)
//     }}}
//
// Texts are matched by their bytes, never by pointer, so the same text
// declared in two namespaces names the same attribute.
#pragma once

#define VOCABULARY_TEXT(NAME) inline constexpr const char* NAME = #NAME;
