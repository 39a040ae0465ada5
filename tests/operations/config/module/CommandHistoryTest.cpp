// The per-controller command history: its transitions driven by a recording
// test command, and who deletes a command when.
#include "operations/config/module/CommandManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// What the test commands were asked to do, in order, and which were deleted.
struct Journal {
    std::vector<std::string> calls;
    std::vector<std::string> deleted;
};

class RecordingCommand : public ConfigMod::Command {
public:
    RecordingCommand(Journal& journal, std::string name, bool undoes = true, bool redoes = true)
        : m_journal(journal), m_name(std::move(name)), m_undoes(undoes), m_redoes(redoes)
    {
    }
    ~RecordingCommand() override { m_journal.deleted.push_back(m_name); }
    bool Undo() override
    {
        m_journal.calls.push_back("undo " + m_name);
        return m_undoes;
    }
    bool Redo() override
    {
        m_journal.calls.push_back("redo " + m_name);
        return m_redoes;
    }
    std::string ToString() override { return "change " + m_name; }

private:
    Journal& m_journal;
    std::string m_name;
    bool m_undoes;
    bool m_redoes;
};

// One step of a history: "add <name>" (a command that fails its undo when
// the name ends in '!', its redo when it ends in '?'), "undo", "redo" or
// "reset", on a key.
struct Step {
    std::string action;
    std::string key;
    std::string name;
};

struct State {
    int undoSize;
    int redoSize;
    std::string comment;
    bool operator==(const State& o) const
    {
        return undoSize == o.undoSize && redoSize == o.redoSize && comment == o.comment;
    }
};

std::ostream& operator<<(std::ostream& out, const State& s)
{
    return out << "{" << s.undoSize << ", " << s.redoSize << ", \"" << s.comment << "\"}";
}

struct HistoryCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> results;         // of the undo and redo steps, in order
    std::vector<std::string> calls;    // the commands' own calls
    std::vector<std::string> deleted;  // before the manager goes
    std::map<std::string, State> keys; // the state of each key at the end
};

TEST(CommandHistory, Transitions)
{
    const std::vector<HistoryCase> cases = {
        {"a key never recorded",
         {{"undo", "K", ""}, {"redo", "K", ""}},
         {false, false}, {}, {}, {{"K", {0, 0, ""}}}},
        {"record A and B, undo",
         {{"add", "K", "A"}, {"add", "K", "B"}, {"undo", "K", ""}},
         {true}, {"undo B"}, {}, {{"K", {1, 1, "change A"}}}},
        {"record A and B, undo, redo",
         {{"add", "K", "A"}, {"add", "K", "B"}, {"undo", "K", ""}, {"redo", "K", ""}},
         {true, true}, {"undo B", "redo B"}, {}, {{"K", {2, 0, "change B"}}}},
        {"recording after an undo deletes the redo stack",
         {{"add", "K", "A"}, {"undo", "K", ""}, {"add", "K", "C"}},
         {true}, {"undo A"}, {"A"}, {{"K", {1, 0, "change C"}}}},
        {"a second undo with nothing left",
         {{"add", "K", "A"}, {"undo", "K", ""}, {"undo", "K", ""}},
         {true, false}, {"undo A"}, {}, {{"K", {0, 1, ""}}}},
        // A change whose undo failed is still applied: it stays to be
        // undone and cannot be redone (a second creation of it).
        {"a failing undo leaves the command where it was",
         {{"add", "K", "A"}, {"add", "K", "B!"}, {"undo", "K", ""}, {"redo", "K", ""}},
         {false, false}, {"undo B!"}, {}, {{"K", {2, 0, "change B!"}}}},
        {"a failing redo leaves the command where it was",
         {{"add", "K", "A?"}, {"undo", "K", ""}, {"redo", "K", ""}},
         {true, false}, {"undo A?", "redo A?"}, {}, {{"K", {0, 1, ""}}}},
        {"two keys, and keys differing in case",
         {{"add", "K", "A"}, {"add", "k", "B"}, {"undo", "K", ""}},
         {true}, {"undo A"}, {}, {{"K", {0, 1, ""}}, {"k", {1, 0, "change B"}}, {"L", {0, 0, ""}}}},
        {"reset takes the top command off each stack",
         {{"add", "K", "A"}, {"add", "K", "B"}, {"add", "K", "C"}, {"add", "K", "D"}, {"add", "K", "E"},
          {"undo", "K", ""}, {"undo", "K", ""}, {"reset", "K", ""}},
         {true, true}, {"undo E", "undo D"}, {"D", "C"}, {{"K", {2, 1, "change B"}}}},
        // Controllers without an identity share the empty key: nothing is
        // recorded under it, so none can undo another's change.
        {"the empty key records nothing",
         {{"add", "", "A"}, {"undo", "", ""}},
         {false}, {}, {"A"}, {{"", {0, 0, ""}}}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        std::vector<bool> results;
        {
            ConfigMod::CmdManager manager;
            for (const Step& step : c.steps) {
                if (step.action == "add") {
                    const bool undoes = step.name.back() != '!', redoes = step.name.back() != '?';
                    manager.AddCommand(step.key, new RecordingCommand(journal, step.name, undoes, redoes));
                } else if (step.action == "undo") {
                    results.push_back(manager.Undo(step.key));
                } else if (step.action == "redo") {
                    results.push_back(manager.Redo(step.key));
                } else {
                    manager.Reset(step.key);
                }
            }
            EXPECT_EQ(c.results, results);
            EXPECT_EQ(c.calls, journal.calls);
            EXPECT_EQ(c.deleted, journal.deleted);
            for (const auto& key : c.keys)
                EXPECT_EQ(key.second, (State{manager.GetUndoSize(key.first), manager.GetRedoSize(key.first),
                                             manager.GetUndoComment(key.first)}))
                    << "key \"" << key.first << "\"";
            EXPECT_TRUE(manager.GetUndoList("K").empty());
            EXPECT_TRUE(manager.GetRedoList("K").empty());
            EXPECT_EQ("", manager.ToString());
        }
        // The manager deletes what it still holds when it goes.
        std::size_t added = 0;
        for (const Step& step : c.steps)
            added += step.action == "add" ? 1 : 0;
        EXPECT_EQ(added, journal.deleted.size());
    }
}

} // namespace
