// The argument description of the encryption mode setup for one
// controller in its present state. Building it sends only the identify
// reads of the three mode queries.
#include "operations/encryption/keys/WriteSetEncryptionMode.h"

#include "core/capabilities/Capability.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/OneButtonSetupVocabulary.h"
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The two flags sit side by side as plain bools, so swapping them still compiles: the default
// comes first, the current state second.
CapabilityPtr instance(const char* value, bool isDefault, bool isCurrent)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent));
}

// A closed choice of its two values, each marked by its own flags.
CapabilityPtr choice(const char* name, CapabilityPtr first, CapabilityPtr second)
{
    // Nothing here checks the flags. Callers mark exactly one of the two values as default, and
    // where the choice mirrors controller state they pass a flag and its negation as current, so
    // one value is marked.
    CapabilityPtr node = PolicyCapability::closedStringClass(name);
    node->Subscribe(first);
    node->Subscribe(second);
    return node;
}

} // namespace

Common::shared_ptr<Core::Capability> WriteSetEncryptionMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    // Without a device there is no state to describe; the bare root goes back before any query is
    // made.
    if (!device)
        return root;
    Encryption encryption(device);
    // The three answers are taken once and reused below, so the two values of a choice are marked
    // from the same reading and cannot both be current.
    const bool localKeys = encryption.IsKeyModeLocal();
    const bool encryptionOn = encryption.IsEncryptionOn();
    const bool plaintextVolumes = encryption.PlaintextVolumesEnabled();
    // Only the exact TRUE text counts as set; with any other value the description goes on to ask
    // for a new password.
    const bool passwordSet = device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                       "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE");
    const bool bootPasswordSet = device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET,
                                                           "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE");
    // Only whether the list is empty matters here: it decides if the automatic path asks about
    // encoding existing data.
    const bool volumesToEncode = !WriteSetEncryptionOneButtonSetup::createVolumeList(device).empty();
    const EncryptionLogicalDriveScan drives = scanEncryptionLogicalDrives(device);
    const bool offlineSupport = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport;

    CapabilityPtr setupType = PolicyCapability::closedStringClass(Setup::ATTR_NAME_ENCRYPTION_SETUP_TYPE);

    // The setup type is a way of working and not a stored state, so neither type is marked
    // current; manual is the default.
    CapabilityPtr automatic = instance(Setup::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO, false, false);
    if (volumesToEncode)
        automatic->Subscribe(choice(Args::ATTR_NAME_ENCRYPTION_ENCODE_DATA,
                                    instance(Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE, true, false),
                                    instance(Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE, false, false)));
    setupType->Subscribe(automatic);

    CapabilityPtr manual = instance(Setup::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL, true, false);
    // The length limits are passed as maximum, then minimum: a new password has 8 to 16
    // characters. It is asked for only while no crypto-officer password is set.
    if (!passwordSet)
        manual->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_NEW_PASSWORD, "16", "8"));
    // Default and current are independent. With plaintext volumes enabled, TRUE is current but not
    // default, and FALSE is default but not current.
    manual->Subscribe(choice(Setup::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                             instance(Setup::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE, false, plaintextVolumes),
                             instance(Setup::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE, true, !plaintextVolumes)));
    // While encryption is on, a boot password keeps its state fixed, and
    // without offline support so do encrypted logical drives.
    if (!encryptionOn || (!bootPasswordSet && (offlineSupport || !drives.encrypted)))
        manual->Subscribe(choice(Args::ATTR_NAME_ENCRYPTION_ENABLED,
                                 instance(Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, true, encryptionOn),
                                 instance(Args::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE, false, !encryptionOn)));
    // A logical drive that lost its key keeps the key mode and name fixed.
    if (!drives.withoutKey) {
        // Each key mode carries its own key name node because the minimum differs: a name of 5
        // characters fits the remote mode (1 to 64) but not the local one (10 to 64). On a
        // controller using a key manager, local is still the default while remote is marked
        // current.
        CapabilityPtr local = instance(Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE, true, localKeys);
        local->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "10", true));
        CapabilityPtr remote = instance(Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE, false, !localKeys);
        remote->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "1", true));
        manual->Subscribe(choice(Setup::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, local, remote));
    }
    // Manual is attached once its children are in place; with a key lost and encryption state
    // fixed, it may hold no more than the password and the mixed-volume choice.
    setupType->Subscribe(manual);

    root->Subscribe(setupType);
    return root;
}

} // namespace Operations
