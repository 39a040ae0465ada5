// The link between the encryption operations and one array controller:
// the process-wide login table (one record per controller, keyed by the
// controller's unique id), logging in and out with the inactivity
// time-out, the role rights the controller grants, and the unit services
// the logical-drive configuration needs. Passwords live only in process
// memory and in the command buffers sent to the controller; nothing here
// logs or stores them, and every buffer that held one is zeroed before it
// is freed. The login table is shared by every thread of the process and
// guarded by one lock.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributePublisher.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"

#include <array>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace Schema {
class ArrayController;
}

class Encryption : public Core::AttributePublisher {
public:
    enum eRole : int { NO_ROLE = -1, CRYPTO_OFFICER = 0, USER = 1 };
    enum eDeviceType : unsigned int { LOGICAL_DRIVE = 0, PHYSICAL_DRIVE = 1 };
    enum eBootPwd : int { BOOT_PWD_REMOVE = 0, BOOT_PWD_SUSPEND = 1, BOOT_PWD_RESUME = 2 };
    enum eCapability : unsigned int {
        NO_CAPABILITY = 0x0,
        CAN_SET_TIME = 0x1,
        CAN_SET_IKEK = 0x2,
        CAN_SET_SERVER = 0x4,
        CAN_SET_PASSWORD = 0x8,
        CAN_SET_MODE = 0x10,
        CAN_SET_LOCAL_KEK_CACHE = 0x20,
        CAN_SET_REKEY = 0x40,
        CAN_SET_FWLOCK = 0x80,
        CAN_SET_FACTORYMODE = 0x100,
        CAN_SET_LOCAL_KEY_PARAMS = 0x200,
        CAN_VERIFY_PASSWORD = 0x400,
        CAN_SET_RECOVERY_PARAMS = 0x800,
        CAN_CHECK_RECOVERY_PARAMS = 0x1000,
        CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD = 0x2000,
        CAN_SUSPEND_RESUME_BOOT_PASSWORD = 0x4000,
        CAN_IMPORT_KEK = 0x8000,
        CAN_REMOVE_BOOT_PASSWORD = 0x10000,
        CAN_GET_PASSWORD_STATUS = 0x20000,
        CAN_DELEGATE_SERVICE = 0x40000,
        CAN_CHANGE_CRYPTO_PASSWORD = 0x80000,
        CAN_CHANGE_USER_PASSWORD = 0x100000,
        CAN_RESTORE_DEFAULTS = 0x200000,
        CAN_SET_LOCAL_MASTER_KEY_NAME = 0x400000,
        CAN_SET_DRIVE_FEATURES = 0x800000,
    };

    // One controller's login: the password entered for each role (zero
    // when that role is not logged in) and the wall-clock second of the
    // last login or refreshed access, -1 after a logout or failed login.
    // A login found expired keeps its record but not its password: the
    // password is zeroed then and `expiredRole` names the role that was
    // logged in. A record zeroes its passwords when it goes (the table is
    // destroyed at exit).
    struct sInfo {
        sInfo() = default;
        sInfo(const sInfo&) = default;
        sInfo& operator=(const sInfo&) = default;
        ~sInfo();
        std::array<unsigned char, 16> bCryptoPassword{};
        std::array<unsigned char, 16> bUserPassword{};
        long long lastAccess = -1;
        eRole expiredRole = NO_ROLE;
    };

    // Seconds of inactivity after which a login has expired.
    static constexpr long long LoginTimeoutSeconds = 1200;

    explicit Encryption(Schema::ArrayController& controller);
    // Unbound unless `device` is an array controller; an unbound object
    // answers as a controller nobody has logged in to and sends nothing.
    explicit Encryption(Common::shared_ptr<Core::Device> device);
    ~Encryption() override = default;

    bool bound() const { return m_pController != nullptr; }

    // Verifies the password with the controller. On success the caller's
    // string is emptied (after its bytes are overwritten), the login is
    // recorded and the controller's login status published; on failure the
    // role's password is dropped and the status cleared.
    bool Login(eRole role, std::string& password);
    // Ends the login (the record stays, with no password); true when a
    // record existed.
    bool Logout();
    bool IsLoggedIn(eRole role);
    bool IsLoggedIn();
    eRole GetCurrentRole();
    std::string GetPassword(eRole role);
    void FillPassword(unsigned char* dest, eRole role);
    void GetCurrentPassword(unsigned char* dest);
    // True while the login is younger than the time-out; publishes the
    // time-out status on the controller when it has expired.
    bool CheckTimeoutNotExpired();
    bool LoginHasTimedOut() { return !CheckTimeoutNotExpired(); }
    void ResetLastAccess();

    // True when the controller allows the role no more login attempts (its
    // remaining count, 10 when it reports none, is 0).
    bool ExceededLoginAttempts(eRole role);
    // True when no boot-password unlock attempts remain (3 when the
    // controller reports none).
    bool ExceededUnlockVolumeAttempts();
    // Whether the text makes a password: 8 to 16 bytes with an upper-case
    // and a lower-case letter, a digit, no space, and a byte that is neither
    // a letter nor a digit.
    static bool CheckPassword(std::string& text);
    // The stored and the plain form of a password are the same.
    std::string FromCipherText(const char* text);
    void ToCipherText(char* text);
    // The auto-convert setting for plaintext volumes: off.
    bool AutoConvertPlaintext();
    // Zeroes the key buffer.
    static void ClearEncryptionKey();

    static constexpr std::size_t KeyBytes = 32;
    static unsigned char key[KeyBytes];

    // --- roles, users and passwords. The command methods send their
    // request through `result` (nothing once it holds a failure) and, where
    // the login sends them, refresh the login whatever the outcome.

    // The 512-byte role table the controller reports, through `result`.
    std::array<unsigned char, 512> GetRoles(Core::OperationReturn& result);
    // Whether `role` has the capability, by the controller's role table.
    bool CanDo(unsigned int capability, eRole role);
    // Whether whoever is logged in (or nobody) has the capability. A login
    // whose idle time has run out counts as nobody's (and is marked timed
    // out on the controller).
    bool CanDo(unsigned int capability);
    // The same for the login held, its idle time aside: whether its role
    // has the capability.
    bool HeldLoginCanDo(unsigned int capability);
    // The user-capability attribute of one capability bit (null for none).
    static const char* CapabilityAttribute(unsigned int capability);
    // The role table's entries; a failed read answers 2 roles, and for an
    // entry past the count or past the tenth the empty text, -1 and 0.
    unsigned int GetUserCount();
    const char* GetUserRole(unsigned int index);
    int GetUserID(unsigned int index);
    unsigned int GetUserCapability(unsigned int index);
    // The stored recovery question; empty when it cannot be read.
    std::string GetRecoveryQuestion();

    // Sets the password of `roleToChange` with the login's password; after
    // a success, logs in with it when `loginAfter` (which empties it).
    void SetPassword(eRole myRole, eRole roleToChange, std::string& newPassword, bool loginAfter,
                     Core::OperationReturn& result);
    void SetRoles(unsigned int newCapabilities, unsigned int roleToModify, Core::OperationReturn& result);
    void ResetRoles(Core::OperationReturn& result);
    // Sets a new crypto-officer password with the recovery answer, then
    // logs the crypto officer in with it.
    void RecoverPassword(std::string& newPassword, std::string& answer, Core::OperationReturn& result);
    void SetRecoveryParams(std::string& question, std::string& answer, Core::OperationReturn& result);
    void SetBootPassword(std::string& bootPassword, Core::OperationReturn& result);
    void ModifyBootPasswordState(eBootPwd change, Core::OperationReturn& result);
    void LockFirmware(bool lock, Core::OperationReturn& result);
    // Returns the controller's encryption to its factory state; after a
    // success every login of every controller is forgotten.
    void ReturnToFactoryMode(const std::string& keyName, Core::OperationReturn& result);

    // --- mode, keys and units

    // The mode bits of the identify reply; a failed read answers off,
    // local key mode and no plaintext volumes.
    bool IsEncryptionOn();
    bool IsKeyModeLocal();
    bool PlaintextVolumesEnabled();
    void SetMode(bool autoConvert, bool plaintextVolumes, bool localKeyMode, bool encryptionOn,
                 Core::OperationReturn& result);
    void EnableEncryption(bool on, Core::OperationReturn& result);
    void SetLocalRemoteKeyMode(bool local, Core::OperationReturn& result);
    void EnableAutoconvert(bool autoConvert, Core::OperationReturn& result);
    void EnableMixing(bool plaintextVolumes, Core::OperationReturn& result);

    void SetIKEKName(std::string& name, Core::OperationReturn& result);
    void SetLocalKEKName(std::string& name, Core::OperationReturn& result);
    void SetForeignLocalKeyName(std::string& name, Core::OperationReturn& result);
    void SetServerName(std::string& name, Core::OperationReturn& result);
    // Sets the master key name locally, or through the key manager and
    // waits (250 ms apart, at most 480 reads) until the controller has the
    // key; a failure of the set or of a status read is kept as it is.
    void SetKEKName(std::string& name, bool local, Core::OperationReturn& result);
    // Fails `result` when the key manager cannot serve the controller.
    void CheckRMGPStatus(Core::OperationReturn& result);

    void SetLocalKEKCache(unsigned int control, unsigned short retryAttempts, unsigned short retryInterval,
                          Core::OperationReturn& result);
    void SenseLocalKEKCache(bool& supported, bool& retryAttemptsValid, bool& retryIntervalValid, bool& reserved,
                            bool& persistenceSupported, bool& persistenceEnabled, unsigned short& minRetryAttempts,
                            unsigned short& maxRetryAttempts, unsigned short& retryAttempts,
                            unsigned short& minRetryInterval, unsigned short& maxRetryInterval,
                            unsigned short& retryInterval, unsigned int& flags, Core::OperationReturn& result);
    bool IsLocalKEKCacheSupported();
    // Whether the cache can persist (bit 3 of the cache's supported bits).
    bool IsPersistentKEKCacheSupported();

    void UnlockLogicalUnits(std::string& bootPassword, Core::OperationReturn& result);
    void SetDriveOptions(unsigned int unit, unsigned short feature, unsigned short option, unsigned short deviceType,
                         Core::OperationReturn& result);
    void EncodeUnit(eDeviceType type, unsigned int unit, bool keepData, Core::OperationReturn& result);
    void DisableEncryptionOnUnit(eDeviceType type, unsigned int unit, Core::OperationReturn& result);
    // Returns logical drive `number` to plaintext, with the login's
    // password and role, through `result`.
    void SetVolumeToPlainText(unsigned short number, Core::OperationReturn& result);
    void CryptoEraseLogicalUnit(unsigned int number, Core::OperationReturn& result);
    void RekeyPhysicalUnitDEK(unsigned int number, Core::OperationReturn& result);
    void RekeyLogicalUnitDEK(unsigned int number, Core::OperationReturn& result);
    void RekeyAllKEKs(Core::OperationReturn& result);
    // The key rescan carries no login and is sent whoever is logged in, so
    // it leaves the idle time of a login as it is: a rescan nobody logged in
    // for does not keep a login alive.
    void RescanKeys(Core::OperationReturn& result);

    // The key-manager server name: its whole 64-byte field; empty when it
    // cannot be read.
    std::string GetServerName();
    // Copies the controller's 32-byte key to `key` (zeros when it cannot be
    // read). The read is never served from or kept in the command cache,
    // and the answer is zeroed once copied.
    void GetEncryptionKey(unsigned char* key);

    // Forgets every login of every controller, its passwords zeroed first
    // (tests and factory reset).
    static void ClearLoginTable();

private:
    // CanDo, an expired login counting as its role's when `expiredCounts`.
    bool loginCanDo(unsigned int capability, bool expiredCounts);
    // The unit request (re-key, encode, return to plaintext) through `result`.
    void sendUnitRequest(uint32_t keyType, uint32_t index, uint32_t driveType, Core::OperationReturn& result);
    void sendMode(uint32_t action, Core::OperationReturn& result);
    // The encryption status word of the identify reply, through `result`.
    uint32_t encryptionStatus(Core::OperationReturn& result, bool uncached);
    // After a refused mode change: the self-test reason when its bit says so.
    void reportSelfTest(Core::OperationReturn& result);
    std::string loginKey() const;
    // True when the login of `role` was found expired (its record kept).
    bool expiredLoginOf(eRole role);
    void publishLoginStatus(const char* value);
    void clearLoginStatus();

    Schema::ArrayController* m_pController = nullptr;
    static std::map<std::string, sInfo> m_InfoMap;
    static std::mutex m_InfoMapLock;
};

// Overwrites the bytes of `text` with zeros, then empties it.
void wipeSecret(std::string& text);
