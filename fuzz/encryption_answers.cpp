// The encryption answers (BMIC 1Eh) of a framework-family controller from
// outside: a simulated controller whose identify answer claims encryption,
// with an encryption status word and, per sense sub-command, a 512-byte
// answer from the input (the local key cache, the role table, the
// recovery question, the key, the key-manager server, the boot password,
// the initial key, the boot status, the password attempts and the key
// manager), is re-enumerated through the real operations, as the back end
// registers them, which reads the encryption senses into the controller's
// attributes; then an Encryption object of the controller reads the role
// table and its users, the capabilities of each role, the recovery
// question, the local key cache, the server name and the mode bits.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "fuzz/FuzzInput.h"
#include "schema/encryption/Encryption.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/machines/framework/FrameworkEncryption.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t SenseSubCommands = 10; // 1 to 10

void readEverything(Encryption& encryption)
{
    Core::OperationReturn result;
    (void)encryption.GetRoles(result);
    const unsigned int users = encryption.GetUserCount();
    for (unsigned int index = 0; index <= users && index < 12; ++index) {
        (void)encryption.GetUserRole(index);
        (void)encryption.GetUserID(index);
        (void)encryption.GetUserCapability(index);
    }
    for (unsigned int bit = 0; bit < 24; ++bit) {
        const unsigned int capability = 1u << bit;
        for (const Encryption::eRole role : {Encryption::CRYPTO_OFFICER, Encryption::USER, Encryption::NO_ROLE})
            (void)encryption.CanDo(capability, role);
        (void)encryption.CanDo(capability);
    }
    (void)encryption.GetRecoveryQuestion();
    bool supported = false, attemptsValid = false, intervalValid = false, reserved = false;
    bool persistenceSupported = false, persistenceEnabled = false;
    unsigned short minAttempts = 0, maxAttempts = 0, attempts = 0, minInterval = 0, maxInterval = 0, interval = 0;
    unsigned int flags = 0;
    Core::OperationReturn cache;
    encryption.SenseLocalKEKCache(supported, attemptsValid, intervalValid, reserved, persistenceSupported,
                                  persistenceEnabled, minAttempts, maxAttempts, attempts, minInterval, maxInterval,
                                  interval, flags, cache);
    (void)encryption.IsLocalKEKCacheSupported();
    (void)encryption.IsPersistentKEKCacheSupported();
    (void)encryption.GetServerName();
    (void)encryption.IsEncryptionOn();
    (void)encryption.IsKeyModeLocal();
    (void)encryption.PlaintextVolumesEnabled();
    (void)encryption.ExceededLoginAttempts(Encryption::CRYPTO_OFFICER);
    (void)encryption.ExceededLoginAttempts(Encryption::USER);
    (void)encryption.ExceededUnlockVolumeAttempts();
}

void runInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    DiscoveryTest::DiscoveryMachine machine;
    DiscoveryTest::SimController& controller = machine.addController();
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1};
    Sim::BmicLogicalDriveProfile drive;
    drive.number = 0;
    drive.dataDrives = {0, 1};
    profile.logicalDrives = {drive};
    profile.applyTo(*controller.bmic);
    const std::shared_ptr<Sim::BmicEncryption> engine =
        Sim::Machines::giveEncryption(*controller.bmic, {}, "Crypto#123", "User#1234");
    const uint32_t status = static_cast<uint32_t>(input.u16()) | static_cast<uint32_t>(input.u16()) << 16;
    engine->setEncryptionStatus(status);
    const unsigned records = input.u8() % 17;
    for (unsigned record = 0; record < records && !input.done(); ++record) {
        const uint32_t subCommand = 1 + input.u8() % SenseSubCommands;
        engine->setSense(subCommand, input.bytes(input.u16() % 513));
    }
    // 0: nobody logged in; 1: the crypto officer; 2: the user.
    const unsigned login = input.u8() % 3;
    machine.plantAdapters();
    machine.reenumerate();
    for (const auto& device : machine.all("ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
        Encryption encryption(device);
        std::string password = login == 1 ? "Crypto#123" : "User#1234";
        if (login != 0)
            encryption.Login(login == 1 ? Encryption::CRYPTO_OFFICER : Encryption::USER, password);
        readEverything(encryption);
    }
    Encryption::ClearLoginTable();
}

} // namespace

// As controller_reads: what the process makes once is made before the
// first input, so an input that gives back all it made leaves nothing for
// the leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QorSystem::RegisterOperations();
    static const uint8_t nothing = 0;
    runInput(&nothing, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runInput(data, size);
    return 0;
}
