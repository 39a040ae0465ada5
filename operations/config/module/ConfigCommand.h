// A recorded configuration change that can be reverted and applied again.
// The operation that made the change is itself the command: it derives
// from its operation bases and, last, from this class, and keeps in its
// own members whatever reverting needs, because Undo and Redo run later,
// from other operations.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ConfigMod {

class Command {
public:
    // Attributes (name, value) that tell what the last Undo or Redo could
    // not finish although it succeeded.
    using Notes = std::vector<std::pair<std::string, std::string>>;

    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) { return *this; }
    virtual ~Command() = default;

    // Reverts the change on the controller; true on success.
    virtual bool Undo() = 0;
    // Applies the change again; true on success.
    virtual bool Redo() = 0;
    // A short description of the change, shown as the undo comment.
    virtual std::string ToString() = 0;
    // Nothing left undone unless a command says otherwise.
    virtual Notes notes() const { return Notes(); }
};

} // namespace ConfigMod
