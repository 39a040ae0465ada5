#include "operations/config/module/CommandManager.h"

namespace ConfigMod {

CmdManager CommandManager;

CmdManager::~CmdManager()
{
    // Every command still held is deleted, whatever its key.
    for (StackMap* map : {&m_redoMap, &m_undoMap})
        for (auto& entry : *map)
            while (!entry.second.empty())
                popAndDelete(*map, entry.first);
}

void CmdManager::AddCommand(std::string key, const Command* command)
{
    if (key.empty()) {
        delete command;
        return;
    }
    m_undoMap[key].push_back(const_cast<Command*>(command));
    auto redo = m_redoMap.find(key);
    if (redo == m_redoMap.end())
        return;
    while (!redo->second.empty()) {
        delete redo->second.back();
        redo->second.pop_back();
    }
}

template <class Apply>
bool CmdManager::move(StackMap& from, StackMap& to, const std::string& key, Apply apply)
{
    auto source = from.find(key);
    if (source == from.end())
        return false;
    Stack& target = to[key];
    if (source->second.empty())
        return false;
    Command* command = source->second.back();
    if (!apply(*command))
        return false;
    source->second.pop_back();
    target.push_back(command);
    return true;
}

bool CmdManager::Undo(std::string key)
{
    Command::Notes notes;
    return Undo(key, notes);
}

bool CmdManager::Undo(std::string key, Command::Notes& notes)
{
    return move(m_undoMap, m_redoMap, key, [&](Command& command) {
        const bool done = command.Undo();
        notes = command.notes();
        return done;
    });
}

bool CmdManager::Redo(std::string key)
{
    Command::Notes notes;
    return Redo(key, notes);
}

bool CmdManager::Redo(std::string key, Command::Notes& notes)
{
    return move(m_redoMap, m_undoMap, key, [&](Command& command) {
        const bool done = command.Redo();
        notes = command.notes();
        return done;
    });
}

int CmdManager::GetUndoSize(std::string key)
{
    auto entry = m_undoMap.find(key);
    return entry == m_undoMap.end() ? 0 : static_cast<int>(entry->second.size());
}

int CmdManager::GetRedoSize(std::string key)
{
    auto entry = m_redoMap.find(key);
    return entry == m_redoMap.end() ? 0 : static_cast<int>(entry->second.size());
}

std::string CmdManager::GetUndoComment(std::string key)
{
    auto entry = m_undoMap.find(key);
    if (entry == m_undoMap.end() || entry->second.empty())
        return std::string();
    return entry->second.back()->ToString();
}

Common::vector<std::string> CmdManager::GetUndoList(std::string) { return Common::vector<std::string>(); }

Common::vector<std::string> CmdManager::GetRedoList(std::string) { return Common::vector<std::string>(); }

void CmdManager::popAndDelete(StackMap& map, const std::string& key)
{
    auto entry = map.find(key);
    if (entry == map.end() || entry->second.empty())
        return;
    delete entry->second.back();
    entry->second.pop_back();
}

void CmdManager::Reset(std::string key)
{
    popAndDelete(m_redoMap, key);
    popAndDelete(m_undoMap, key);
}

std::string CmdManager::ToString() { return std::string(); }

} // namespace ConfigMod
