// A configuration change for tests of the history's users: it records its
// Undo and Redo calls in a journal it shares, so it may outlive the test
// that made it (the process-wide history deletes it at exit).
#pragma once

#include "operations/config/module/CommandManager.h"
#include "operations/config/module/ConfigCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace ConfigTest {

struct ChangeJournal {
    std::vector<std::string> calls;
};

class RecordedChange : public ConfigMod::Command {
public:
    RecordedChange(std::shared_ptr<ChangeJournal> journal, std::string name, bool succeeds = true)
        : m_journal(std::move(journal)), m_name(std::move(name)), m_succeeds(succeeds)
    {
    }
    bool Undo() override { return note("undo"); }
    bool Redo() override { return note("redo"); }
    std::string ToString() override { return "change " + m_name; }

private:
    bool note(const char* what)
    {
        m_journal->calls.push_back(std::string(what) + " " + m_name);
        return m_succeeds;
    }

    std::shared_ptr<ChangeJournal> m_journal;
    std::string m_name;
    bool m_succeeds;
};

// The history is the process's: empties a controller's undo and redo stacks
// so that a test (or its next repeat) starts without earlier changes.
inline void forgetHistory(const std::string& key)
{
    while (ConfigMod::CommandManager.GetUndoSize(key) > 0 || ConfigMod::CommandManager.GetRedoSize(key) > 0)
        ConfigMod::CommandManager.Reset(key);
}

} // namespace ConfigTest
