// Where the elements of a saved configuration stand: a logical drive holds
// chunks and the logical drives nested in it, an array holds chunks, a hard
// drive holds chunks (its records) and SAS phys, a chunk holds nothing and
// stands in a hard drive, a logical drive or an array, a logical drive
// stands in its controller or in a logical drive, and no controller stands
// in a controller. The readers pass over
// what stands elsewhere, or read it as their own, so a file with a
// member's or a record's element name damaged, a drive's record moved out
// of its drive, or a logical drive moved into a channel, a SAS phy or
// connector or out of its controller, or a controller inside a controller,
// would be played as another configuration.
#pragma once

class SimpleXmlParser;

// Refuses, with the parser's exception, a document whose elements stand
// where the writer never puts them (above), or one of whose elements gives
// an attribute twice (every reader takes the first, so the second would be
// lost without a word). A copy of the text the parser has not read yet is
// scanned, so the parser itself is left as it was; the document's nesting
// is taken as checked (refuseDocumentNotWhole).
void refuseElementsOutOfPlace(const SimpleXmlParser& parser);
