// The configuration history of every controller of the process, keyed by
// the controller's "ATTR_NAME_UNIQUE_ID" text: an undo stack of changes
// that can be reverted (most recent on top) and a redo stack of reverted
// changes that can be applied again. It lives in memory for one program
// run, has no lock and is used on the main thread only, inside the
// performing of an operation.
//
// Ownership: a command belongs to the caller until AddCommand returns, then
// to the manager, which deletes it when a later AddCommand clears the redo
// stack it is on, when Reset pops it, or when the manager itself goes at
// process exit. Moving between the stacks never deletes.
#pragma once

#include "common/containers/Vector.h"
#include "operations/config/module/ConfigCommand.h"

#include <map>
#include <string>
#include <vector>

namespace ConfigMod {

class CmdManager {
public:
    CmdManager() = default;
    CmdManager(const CmdManager&) = delete;
    CmdManager& operator=(const CmdManager&) = delete;
    // Deletes every command still on a stack.
    ~CmdManager();

    // Records a change: pushed on the key's undo stack, and every command on
    // its redo stack deleted. A command given with the empty key (a
    // controller without an identity, which could not be told from another
    // such controller) is deleted instead of recorded.
    void AddCommand(std::string key, const Command* command);
    // Reverts the top undo command; only when its Undo succeeds does it move
    // to the redo stack. A command whose Undo fails stays where it was.
    bool Undo(std::string key);
    // The same, handing back the notes the command left on success.
    bool Undo(std::string key, Command::Notes& notes);
    // Applies the top redo command again; it moves to the undo stack only
    // when its Redo succeeds.
    bool Redo(std::string key);
    bool Redo(std::string key, Command::Notes& notes);
    int GetUndoSize(std::string key);
    int GetRedoSize(std::string key);
    // ToString of the command the next Undo would revert; empty without one.
    std::string GetUndoComment(std::string key);
    // Always empty lists.
    Common::vector<std::string> GetUndoList(std::string key);
    Common::vector<std::string> GetRedoList(std::string key);
    // Pops and deletes the top command of the key's redo stack, then of its
    // undo stack: at most one of each.
    void Reset(std::string key);
    // Always the empty text.
    std::string ToString();

private:
    using Stack = std::vector<Command*>;
    using StackMap = std::map<std::string, Stack>;

    // Moves the top of `from` to `to` when `apply` on it succeeds.
    template <class Apply>
    static bool move(StackMap& from, StackMap& to, const std::string& key, Apply apply);
    static void popAndDelete(StackMap& map, const std::string& key);

    StackMap m_undoMap;
    StackMap m_redoMap;
};

// The process-wide history.
extern CmdManager CommandManager;

} // namespace ConfigMod
