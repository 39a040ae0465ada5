/*
 * Changes the capability mask of one role in a controller's encryption role table. The same
 * availability check backs both the filter, which decides whether the operation is offered, and
 * the visit, which asks it again before acting. Publishing walks the table by position and shows
 * each role with its present flags; the visit finds the named role, applies the flag arguments to
 * a copy of its mask and writes the copy back only if it changed. Roles are read by table position
 * but written by role ID, so the two numbers must not be mixed.
 */
#include "operations/encryption/logins/WriteSetEncryptionManageUser.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/logins/EncryptionRoleFlags.h"
#include "operations/encryption/arguments/EncryptionRoleVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/encryption/logins/RoleServicesFilter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "transport/records/bmic/encryption/EncryptionLayouts.h"

namespace Operations {

namespace {

namespace Args = Interface::ConfigMod::EncryptionRoles;
namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Flags = EncryptionRoleFlags;

// Stands for failure in ConvertUserNameToIndex, whose unsigned return type cannot carry a negative
// number.
constexpr unsigned short NoRole = 0xFFFF;
constexpr const char* Granted = "TRUE";
// Must stay equal to the length of Granted, because the suffix test uses it both as the smallest
// size and as the distance from the end.
constexpr std::size_t GrantedLength = 4;

namespace Roles = StructureLayouts::EncryptionLayout::RoleAttributes;

// A count beyond the entries a role table block can hold is not believed:
// positions past the listed entries read as unnamed roles without rights,
// so the scans stop there.
constexpr unsigned int MostRolePositions =
    static_cast<unsigned int>((Roles::RecordSize - Roles::at("bRoleValue0")) / Roles::EntryBytes);

Core::FilterReturn manageUserAvailability(const Common::shared_ptr<Core::Device>& controller)
{
    return RoleServices::availability(controller, "Encryption is not enabled on the controller",
                                      Encryption::CAN_DELEGATE_SERVICE);
}

class WriteSetEncryptionManageUserFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return manageUserAvailability(device);
    }
};

// The position of the last entry named `name`, -1 when none is.
int positionOf(const std::string& name, Encryption& encryption)
{
    // The scan does not stop at a match, so a later duplicate wins: with entries "A", "B", "A",
    // the name "A" gives position 2. The comparison is exact, including case.
    int found = -1;
    for (unsigned int position = 0; position < encryption.GetUserCount() && position < MostRolePositions; ++position)
        if (name == encryption.GetUserRole(position))
            found = static_cast<int>(position);
    return found;
}

Common::shared_ptr<Core::Capability> flagClass(const char* argumentName)
{
    return PolicyCapability::closedStringClass(argumentName);
}

} // namespace

std::string WriteSetEncryptionManageUser::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionManageUser::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionManageUserFilter>());
}

void WriteSetEncryptionManageUser::ProcessArgument(const char* name, unsigned int bit, unsigned int& mask) const
{
    // Leaving before the mask is touched is what keeps the state of a flag that was not given.
    if (name == nullptr || !hasArgument(name))
        return;
    const std::string value = getArgValue(name);
    // Only the ending counts: a ten-character value is compared from offset 6. The size test must
    // come first, because a value shorter than four characters would make the unsigned subtraction
    // wrap and the compare throw.
    const bool grant =
        value.size() >= GrantedLength && value.compare(value.size() - GrantedLength, GrantedLength, Granted) == 0;
    // Only this flag's bit moves: withholding bit 0x4 from mask 0x5 leaves 0x1, and granting it
    // again gives 0x5.
    if (grant)
        mask |= bit;
    else
        mask &= ~bit;
}

unsigned short WriteSetEncryptionManageUser::ConvertUserNameToIndex(std::string name,
                                                                   Schema::ArrayController& controller)
{
    Encryption encryption(controller);
    const int position = positionOf(name, encryption);
    if (position < 0)
        return NoRole;
    // The position only locates the entry; the ID is the number stored in it. A negative ID is
    // reported like an unknown name.
    const int id = encryption.GetUserID(static_cast<unsigned int>(position));
    return id < 0 ? NoRole : static_cast<unsigned short>(id);
}

void WriteSetEncryptionManageUser::publishCaps(Common::shared_ptr<Core::Capability>& role, unsigned int mask)
{
    if (!role)
        return;
    for (unsigned int index = 0; index < Flags::Count; ++index) {
        // Only the publishing skips flags that are not advertised; the visit goes through all of
        // them.
        if (!Flags::advertised(index))
            continue;
        const bool granted = (mask & Flags::bit(index)) != 0;
        Common::shared_ptr<Core::Capability> flag = flagClass(Flags::argumentName(index));
        // The two values get opposite markers, so exactly one of them shows the role's present
        // state.
        PolicyCapability::addInstance(*flag, Flags::grantingValue(index), granted, granted);
        PolicyCapability::addInstance(*flag, Flags::withholdingValue(index), !granted, !granted);
        role->Subscribe(flag);
    }
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionManageUser::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption encryption(device);
    Common::shared_ptr<Core::Capability> users = flagClass(Args::ATTR_NAME_ENCRYPTION_USER_CAPS_USER);
    // Uses the same bounds as positionOf, so every role published here lies in the range the visit
    // searches.
    for (unsigned int position = 0; position < encryption.GetUserCount() && position < MostRolePositions; ++position) {
        const unsigned int mask = encryption.GetUserCapability(position);
        const std::string name = encryption.GetUserRole(position);
        Common::shared_ptr<Core::Capability> role(new CapabilityInstance(name, position == 0, position == 0));
        publishCaps(role, mask);
        users->Subscribe(role);
    }
    root->Subscribe(users);
    return root;
}

Core::OperationReturn WriteSetEncryptionManageUser::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    std::string name;
    if (!EncryptionVisit::requiredArgument(*this, Args::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, name, result))
        return result;
    // The login or its rights may have changed since the operation was offered, so the check is
    // repeated before the table is read.
    if (EncryptionVisit::refusedInVisit(manageUserAvailability(controller.getDevicePtr()), result))
        return result;
    Encryption encryption(controller);
    // A table that cannot be read leaves its read's failure in the return.
    encryption.GetRoles(result);
    if (!result)
        return result;
    const int position = positionOf(name, encryption);
    const int id = position < 0 ? -1 : encryption.GetUserID(static_cast<unsigned int>(position));
    // Covers both a name the table lacks and an entry with a negative ID, which would otherwise be
    // cast to a huge unsigned number for the write.
    if (id < 0) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Args::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, result);
        return result;
    }
    // The matched entry's own mask is the one changed.
    const unsigned int current = encryption.GetUserCapability(static_cast<unsigned int>(position));
    // Starting from the present mask rather than zero preserves the bits no argument speaks for.
    unsigned int mask = current;
    for (unsigned int index = 0; index < Flags::Count; ++index)
        ProcessArgument(Flags::argumentName(index), Flags::bit(index), mask);
    // Arguments that only restate the present flags end here without a write, and the result stays
    // as the table read left it.
    if (mask != current)
        encryption.SetRoles(mask, static_cast<unsigned int>(id), result);
    return result;
}

} // namespace Operations
