// Choosing the value of one operation argument from the operation's
// capability tree, in the shape of a console chooser: an output stream, a
// prompt, a numbered list with its default marked, "Invalid Input".
//
// A numeric range yields the description's default value and writes
// nothing. A list of values is written to the stream (an empty stream
// takes nothing) and a choice number picks an item. The back end runs
// without a reader of answers, so the list form without a choice text
// lists the items and yields the empty text; the form with a choice text
// serves a caller that has one.
#pragma once

#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"

#include <string>

namespace Core {
class Capability;
}

// The value for `attributeName` from the first direct child of
// `capability` that describes it; the empty text when none does.
std::string SelectFromCapability(Common::shared_ptr<Common::OutputStream> stream, const std::string& prompt,
                                 Common::shared_ptr<Core::Capability> capability, const std::string& attributeName,
                                 const std::string& displayPrefix);

// The default value of a range description: its own value when it is
// marked default, else the value of its last child marked default.
std::string SelectFromOpenCapabilty(Common::shared_ptr<Common::OutputStream> stream, std::string prompt,
                                    Common::shared_ptr<Core::Capability> description,
                                    const std::string& attributeName);

// Lists the description's values (numbered from 1, `displayPrefix` taken
// out of the shown texts, the default marked) and answers the full value
// of the item `choice` names; the empty text for an empty, zero or
// out-of-range choice (the last two with "Invalid Input").
std::string SelectFromClosedCapabilty(Common::shared_ptr<Common::OutputStream> stream, const std::string& prompt,
                                      Common::shared_ptr<Core::Capability> description,
                                      const std::string& attributeName, const std::string& displayPrefix,
                                      const std::string& choice);
// The same with no answer to read: the list is written, the result empty.
std::string SelectFromClosedCapabilty(Common::shared_ptr<Common::OutputStream> stream, const std::string& prompt,
                                      Common::shared_ptr<Core::Capability> description,
                                      const std::string& attributeName, const std::string& displayPrefix);
