// The byte layouts of the encryption command buffers (BMIC 1Eh), member by
// member, by the names the structure registry knows them under. Every
// layout's members follow each other without gaps and fill it exactly (the
// checks at the end prove it when the code is compiled). Multi-byte
// members are little-endian; byte arrays hold text or keys without a
// terminator, of which at most `limit` bytes are ever written (the whole
// member when the limit is 0).
#pragma once

#include <cstddef>
#include <string_view>

namespace EncryptionLayout {

enum class Type : unsigned char { BYTE, WORD, DWORD };

struct Member {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    Type type;
    std::size_t limit = 0;

    // The bytes a text copied into the member may take.
    constexpr std::size_t room() const { return limit != 0 && limit < size ? limit : size; }
};

struct Layout {
    std::string_view name;
    std::size_t size;
    const Member* members;
    std::size_t count;
};

constexpr Type B = Type::BYTE;
constexpr Type W = Type::WORD;
constexpr Type D = Type::DWORD;

// --- set buffers (host to controller)

inline constexpr Member SetMode[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"dwAction", 20, 4, D}, {"reserved1", 24, 488, B}};

inline constexpr Member ReturnToFactory[] = {{"dwAction", 0, 4, D},
                                             {"bKEK", 4, 64, B},
                                             {"bPassword", 68, 16, B},
                                             {"dwRole", 84, 4, D},
                                             {"reserved1", 88, 424, B}};

inline constexpr Member LockFirmware[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"dwAction", 20, 4, D}, {"reserved1", 24, 488, B}};

inline constexpr Member Password[] = {{"dwMyRole", 0, 4, D},
                                      {"bMyPassword", 4, 16, B},
                                      {"dwRoleToChange", 20, 4, D},
                                      {"bNewPassword", 24, 16, B},
                                      {"reserved1", 40, 472, B}};

inline constexpr Member VerifyPassword[] = {{"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"reserved1", 20, 492, B}};

inline constexpr Member LocalKEK[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"bLocalKEK", 20, 32, B}, {"reserved1", 52, 460, B}};

inline constexpr Member IKEK[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"bIKEK", 20, 64, B}, {"reserved1", 84, 428, B}};

inline constexpr Member Rekey[] = {{"bPassword", 0, 16, B},  {"dwRole", 16, 4, D},      {"dwKeyType", 20, 4, D},
                                   {"dwIndex", 24, 4, D},     {"dwDriveType", 28, 4, D}, {"reserved1", 32, 480, B}};

inline constexpr Member RecoveryParams[] = {{"bPassword", 0, 16, B},
                                            {"dwRole", 16, 4, D},
                                            {"bQuestion", 20, 256, B},
                                            {"bAnswer", 276, 64, B},
                                            {"reserved1", 340, 172, B}};

inline constexpr Member RecoveryParamsCheck[] = {
    {"bAnswer", 0, 64, B}, {"bNewPassword", 64, 16, B}, {"reserved1", 80, 432, B}};

inline constexpr Member ServerName[] = {{"bServerName", 0, 64, B}, {"reserved1", 64, 448, B}};

inline constexpr Member RescanKeys[] = {{"reserved1", 0, 512, B}};

// The boot password member has room for 128 bytes; at most 32 are written.
inline constexpr Member BootPassword[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"bBootPassword", 20, 128, B, 32}, {"reserved1", 148, 364, B}};

inline constexpr Member UnlockVolumes[] = {
    {"bCount", 0, 1, B}, {"bBootPassword", 1, 3968, B, 32}, {"reserved1", 3969, 127, B}};

inline constexpr Member ForeignLocalKeyImport[] = {
    {"bPassword", 0, 16, B}, {"dwRole", 16, 4, D}, {"bKeyName", 20, 32, B}, {"reserved1", 52, 460, B}};

inline constexpr Member LocalKEKCache[] = {{"bPassword", 0, 16, B},     {"dwRole", 16, 4, D},
                                           {"dwControl", 20, 4, D},     {"wRetryAttempts", 24, 2, W},
                                           {"wRetryInterval", 26, 2, W}, {"reserved1", 28, 484, B}};

inline constexpr Member RoleServices[] = {{"dwRole", 0, 4, D},
                                          {"bPassword", 4, 16, B},
                                          {"dwRoleToModify", 20, 4, D},
                                          {"dwNewCaps", 24, 4, D},
                                          {"reserved1", 28, 484, B}};

inline constexpr Member RoleServicesReset[] = {{"dwRole", 0, 4, D}, {"bPassword", 4, 16, B}, {"reserved1", 20, 492, B}};

inline constexpr Member DriveFeatures[] = {{"bPassword", 0, 16, B},     {"dwRole", 16, 4, D},
                                           {"wFeature", 20, 2, W},      {"wOption", 22, 2, W},
                                           {"dwDriveNumber", 24, 4, D}, {"dwDriveType", 28, 4, D},
                                           {"reserved1", 32, 480, B}};

// --- sense buffers (controller to host)

inline constexpr Member PasswordRecovery[] = {{"bQuestion", 0, 256, B}, {"reserved1", 256, 256, B}};

inline constexpr Member GetKey[] = {{"bKey", 0, 32, B}, {"reserved1", 32, 480, B}};

inline constexpr Member GetServer[] = {{"bServerName", 0, 64, B}, {"reserved1", 64, 448, B}};

inline constexpr Member BootPasswordStatus[] = {{"wStatus", 0, 2, W}, {"reserved1", 2, 510, B}};

inline constexpr Member BootStatus[] = {
    {"dwCompleteStatus", 0, 4, D}, {"dwBootStatus", 4, 4, D}, {"reserved1", 8, 504, B}};

inline constexpr Member PasswordStatus[] = {{"dwNumberOfRoles", 0, 4, D},
                                            {"dwCryptoAttemptsRemaining", 4, 4, D},
                                            {"dwCryptoLockoutSecondsRemaining", 8, 4, D},
                                            {"dwUserAttemptsRemaining", 12, 4, D},
                                            {"dwUserLockoutSecondsRemaining", 16, 4, D},
                                            {"reserved1", 20, 492, B}};

inline constexpr Member KeyManagerStatus[] = {
    {"bRetreivalStatus", 0, 1, B}, {"bConnectionStatus", 1, 1, B}, {"reserved1", 2, 510, B}};

inline constexpr Member IKEKStatus[] = {
    {"bIkek", 0, 1, B}, {"bIkekReset", 1, 1, B}, {"bControllerKey", 2, 1, B}, {"reserved1", 3, 509, B}};

inline constexpr Member LocalKEKCacheAttributes[] = {
    {"dwSupportedBits", 0, 4, D},        {"wMinRetryAttempts", 4, 2, W},  {"wMaxRetryAttempts", 6, 2, W},
    {"wCurrentRetryAttempts", 8, 2, W},  {"wMinRetryInterval", 10, 2, W}, {"wMaxRetryInterval", 12, 2, W},
    {"wCurrentRetryInterval", 14, 2, W}, {"dwFlags", 16, 4, D},           {"reserved1", 20, 492, B}};

// Ten role entries of 20 bytes from byte 4: value, name, capability bits.
inline constexpr Member RoleAttributes[] = {
    {"dwNumberOfROles", 0, 4, D},
    {"bRoleValue0", 4, 1, B},   {"bRoleType0", 5, 15, B},   {"dwSupportedDetailField0", 20, 4, D},
    {"bRoleValue1", 24, 1, B},  {"bRoleType1", 25, 15, B},  {"dwSupportedDetailField1", 40, 4, D},
    {"bRoleValue2", 44, 1, B},  {"bRoleType2", 45, 15, B},  {"dwSupportedDetailField2", 60, 4, D},
    {"bRoleValue3", 64, 1, B},  {"bRoleType3", 65, 15, B},  {"dwSupportedDetailField3", 80, 4, D},
    {"bRoleValue4", 84, 1, B},  {"bRoleType4", 85, 15, B},  {"dwSupportedDetailField4", 100, 4, D},
    {"bRoleValue5", 104, 1, B}, {"bRoleType5", 105, 15, B}, {"dwSupportedDetailField5", 120, 4, D},
    {"bRoleValue6", 124, 1, B}, {"bRoleType6", 125, 15, B}, {"dwSupportedDetailField6", 140, 4, D},
    {"bRoleValue7", 144, 1, B}, {"bRoleType7", 145, 15, B}, {"dwSupportedDetailField7", 160, 4, D},
    {"bRoleValue8", 164, 1, B}, {"bRoleType8", 165, 15, B}, {"dwSupportedDetailField8", 180, 4, D},
    {"bRoleValue9", 184, 1, B}, {"bRoleType9", 185, 15, B}, {"dwSupportedDetailField9", 200, 4, D},
    {"reserved1", 204, 308, B},
};
inline constexpr std::size_t RoleEntries = 10;
inline constexpr std::size_t RoleEntryBytes = 20;

template <std::size_t N>
constexpr Layout layout(std::string_view name, std::size_t size, const Member (&members)[N])
{
    return Layout{name, size, members, N};
}

// Every layout, in the order of registration.
inline constexpr Layout Layouts[] = {
    layout("ENCRYPTION_SET_MODE", 512, SetMode),
    layout("ENCRYPTION_RETURN_TO_FACTORY", 512, ReturnToFactory),
    layout("ENCRYPTION_LOCK_FIRMWARE", 512, LockFirmware),
    layout("ENCRYPTION_PASSWORD", 512, Password),
    layout("ENCRYPTION_VERIFY_PASSWORD", 512, VerifyPassword),
    layout("ENCRYPTION_LOCAL_KEK", 512, LocalKEK),
    layout("ENCRYPTION_IKEK", 512, IKEK),
    layout("ENCRYPTION_REKEY", 512, Rekey),
    layout("ENCRYPTION_PASSWORD_RECOVERY", 512, PasswordRecovery),
    layout("ENCRYPTION_GET_KEY", 512, GetKey),
    layout("ENCRYPTION_GET_SERVER", 512, GetServer),
    layout("ENCRYPTION_PASSWORD_RECOVERY_PARAMS", 512, RecoveryParams),
    layout("ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK", 512, RecoveryParamsCheck),
    layout("ENCRYPTION_SERVER_NAME", 512, ServerName),
    layout("ENCRYPTION_RESCAN_KEYS", 512, RescanKeys),
    layout("ENCRYPTION_BOOT_PASSWORD", 512, BootPassword),
    layout("ENCRYPTION_UNLOCK_VOLUMES", 4096, UnlockVolumes),
    layout("ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", 512, ForeignLocalKeyImport),
    layout("ENCRYPTION_BOOT_PASSWORD_STATUS", 512, BootPasswordStatus),
    layout("ENCRYPTION_BOOT_STATUS", 512, BootStatus),
    layout("ENCRYPTION_PASSWORD_STATUS", 512, PasswordStatus),
    layout("ENCRYPTION_KEY_MANAGER_STATUS", 512, KeyManagerStatus),
    layout("ENCRYPTION_IKEK_STATUS", 512, IKEKStatus),
    layout("ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES", 512, LocalKEKCacheAttributes),
    layout("ENCRYPTION_LOCAL_KEK_CACHE", 512, LocalKEKCache),
    layout("ENCRYPTION_ROLE_SERVICES", 512, RoleServices),
    layout("ENCRYPTION_ROLE_SERVICES_RESET", 512, RoleServicesReset),
    layout("ENCRYPTION_DRIVE_FEATURES", 512, DriveFeatures),
    layout("ENCRYPTION_ROLE_ATTRIBUTES", 512, RoleAttributes),
};

// The member of that name; a name the layout lacks does not compile where
// the lookup is a constant expression.
template <std::size_t N>
constexpr const Member& member(const Member (&members)[N], std::string_view name)
{
    for (const Member& m : members)
        if (m.name == name)
            return m;
    throw "no such member of the encryption layout";
}

// The layout of that name, or null.
constexpr const Layout* find(std::string_view name)
{
    for (const Layout& l : Layouts)
        if (l.name == name)
            return &l;
    return nullptr;
}

namespace Check {
constexpr std::size_t width(Type type) { return type == Type::DWORD ? 4 : type == Type::WORD ? 2 : 1; }
constexpr bool fillsExactly(const Layout& l)
{
    std::size_t next = 0;
    for (std::size_t i = 0; i < l.count; ++i) {
        const Member& m = l.members[i];
        if (m.offset != next || m.size == 0 || m.size % width(m.type) != 0 ||
            (m.type != Type::BYTE && m.size != width(m.type)))
            return false;
        next = m.offset + m.size;
    }
    return next == l.size && l.members[l.count - 1].name == "reserved1";
}
constexpr bool allFillExactly()
{
    for (const Layout& l : Layouts)
        if (!fillsExactly(l))
            return false;
    return sizeof Layouts / sizeof Layouts[0] == 29;
}
static_assert(allFillExactly(), "every encryption layout is filled by its members, without gaps");
} // namespace Check

} // namespace EncryptionLayout
