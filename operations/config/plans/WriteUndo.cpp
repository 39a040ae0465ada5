#include "operations/config/plans/WriteUndo.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/CommandManager.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"

namespace Operations {

namespace {

namespace Cfg = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// The history key of a controller: its unique identifier text.
std::string historyKey(const Core::Device* device)
{
    return device ? device->getValueFor(Interface::KAVUMod::OperationReturn::ATTR_NAME_UNIQUE_ID) : std::string();
}

// Unavailable with `reason` while the key's stack that `size` measures is
// empty. The empty key has no history: commands given with it are never
// recorded.
template <int (ConfigMod::CmdManager::*Size)(std::string)>
class HistoryFilter : public Core::Filter {
public:
    explicit HistoryFilter(const char* reason) : m_reason(reason) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const std::string key = historyKey(device.get());
        if (key.empty() || (ConfigMod::CommandManager.*Size)(key) == 0)
            result = m_reason;
        return result;
    }

private:
    const char* m_reason;
};

// The step's status, with what the command could not finish.
Core::OperationReturn stepResult(bool done, const ConfigMod::Command::Notes& notes)
{
    Core::OperationReturn result = done ? Core::OperationReturn() : Core::OperationReturn(Cfg::ATTR_VALUE_STATUS_FAILED);
    for (const auto& note : notes)
        result.Receive(Core::Attribute(note.first, note.second));
    return result;
}

} // namespace

Core::OperationReturn WriteUndo::visit(Schema::ArrayController& controller)
{
    ConfigMod::Command::Notes notes;
    const bool done = ConfigMod::CommandManager.Undo(historyKey(&controller), notes);
    return stepResult(done, notes);
}

Common::shared_ptr<Core::Capability> WriteUndo::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> command = PolicyCapability::closedStringClass(Cfg::ATTR_NAME_UNDO_COMMAND);
    PolicyCapability::addInstance(*command, ConfigMod::CommandManager.GetUndoComment(historyKey(device.get())), false,
                                  false);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(command);
    return root;
}

Common::shared_ptr<Core::Filter> WriteUndo::pFilterImpl() const
{
    using WriteUndoFilter = HistoryFilter<&ConfigMod::CmdManager::GetUndoSize>;
    return Common::shared_ptr<Core::Filter>(new WriteUndoFilter(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS));
}

Core::OperationReturn WriteRedo::visit(Schema::ArrayController& controller)
{
    ConfigMod::Command::Notes notes;
    const bool done = ConfigMod::CommandManager.Redo(historyKey(&controller), notes);
    return stepResult(done, notes);
}

Common::shared_ptr<Core::Capability> WriteRedo::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Common::shared_ptr<Core::Filter> WriteRedo::pFilterImpl() const
{
    using WriteRedoFilter = HistoryFilter<&ConfigMod::CmdManager::GetRedoSize>;
    return Common::shared_ptr<Core::Filter>(new WriteRedoFilter(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS));
}

} // namespace Operations
