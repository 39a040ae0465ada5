// The byte layouts of the encryption command buffers (BMIC 1Eh), member by
// member, by the names the structure registry knows them under: one table
// per buffer, looked up by name when the code is compiled and registered
// whole for decoding by name (EncryptionCommandLayouts.cpp). Every layout's
// members follow each other without gaps and fill it exactly. Multi-byte
// members are little-endian; byte arrays hold text or keys without a
// terminator. The reserved tail of each buffer is registered as a byte
// array, so a decoded buffer shows its bytes. The members that hold a
// password, a recovery answer or the controller's key are marked secret:
// a decoded buffer shows them only as a mask.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace EncryptionLayout {

// --- set buffers (host to controller)

namespace SetMode {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"dwAction", 20, 4, "DWORD"},
    {"reserved1", 24, 488, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SetMode

namespace ReturnToFactory {
inline constexpr StructureLayout::Member Members[] = {
    {"dwAction", 0, 4, "DWORD"},
    {"bKEK", 4, 64, "BYTE []"},
    {"bPassword", 68, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 84, 4, "DWORD"},
    {"reserved1", 88, 424, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ReturnToFactory

// The firmware lock takes the mode's layout: the login and the action.
namespace LockFirmware = SetMode;

namespace Password {
inline constexpr StructureLayout::Member Members[] = {
    {"dwMyRole", 0, 4, "DWORD"},
    {"bMyPassword", 4, 16, "BYTE []", StructureLayout::Secret},
    {"dwRoleToChange", 20, 4, "DWORD"},
    {"bNewPassword", 24, 16, "BYTE []", StructureLayout::Secret},
    {"reserved1", 40, 472, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace Password

namespace VerifyPassword {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"reserved1", 20, 492, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(field("bPassword").size == 16, "a role's password takes 16 bytes");
} // namespace VerifyPassword

namespace LocalKEK {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"bLocalKEK", 20, 32, "BYTE []"},
    {"reserved1", 52, 460, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LocalKEK

namespace IKEK {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"bIKEK", 20, 64, "BYTE []"},
    {"reserved1", 84, 428, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace IKEK

namespace Rekey {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"dwKeyType", 20, 4, "DWORD"},
    {"dwIndex", 24, 4, "DWORD"},
    {"dwDriveType", 28, 4, "DWORD"},
    {"reserved1", 32, 480, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace Rekey

namespace RecoveryParams {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"bQuestion", 20, 256, "BYTE []"},
    {"bAnswer", 276, 64, "BYTE []", StructureLayout::Secret},
    {"reserved1", 340, 172, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RecoveryParams

namespace RecoveryParamsCheck {
inline constexpr StructureLayout::Member Members[] = {
    {"bAnswer", 0, 64, "BYTE []", StructureLayout::Secret},
    {"bNewPassword", 64, 16, "BYTE []", StructureLayout::Secret},
    {"reserved1", 80, 432, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RecoveryParamsCheck

namespace ServerName {
inline constexpr StructureLayout::Member Members[] = {
    {"bServerName", 0, 64, "BYTE []"},
    {"reserved1", 64, 448, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ServerName

namespace RescanKeys {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 512, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RescanKeys

// The boot password members have room for more; at most 32 bytes of the
// password are ever written into them.
inline constexpr std::size_t BootPasswordLength = 32;

namespace BootPassword {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"bBootPassword", 20, 128, "BYTE []", StructureLayout::Secret},
    {"reserved1", 148, 364, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace BootPassword

namespace UnlockVolumes {
inline constexpr StructureLayout::Member Members[] = {
    {"bCount", 0, 1, "BYTE"},
    {"bBootPassword", 1, 3968, "BYTE []", StructureLayout::Secret},
    {"reserved1", 3969, 127, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 4096;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace UnlockVolumes

namespace ForeignLocalKeyImport {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"bKeyName", 20, 32, "BYTE []"},
    {"reserved1", 52, 460, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ForeignLocalKeyImport

namespace LocalKEKCache {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"dwControl", 20, 4, "DWORD"},
    {"wRetryAttempts", 24, 2, "WORD"},
    {"wRetryInterval", 26, 2, "WORD"},
    {"reserved1", 28, 484, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LocalKEKCache

namespace RoleServices {
inline constexpr StructureLayout::Member Members[] = {
    {"dwRole", 0, 4, "DWORD"},
    {"bPassword", 4, 16, "BYTE []", StructureLayout::Secret},
    {"dwRoleToModify", 20, 4, "DWORD"},
    {"dwNewCaps", 24, 4, "DWORD"},
    {"reserved1", 28, 484, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RoleServices

namespace RoleServicesReset {
inline constexpr StructureLayout::Member Members[] = {
    {"dwRole", 0, 4, "DWORD"},
    {"bPassword", 4, 16, "BYTE []", StructureLayout::Secret},
    {"reserved1", 20, 492, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RoleServicesReset

namespace DriveFeatures {
inline constexpr StructureLayout::Member Members[] = {
    {"bPassword", 0, 16, "BYTE []", StructureLayout::Secret},
    {"dwRole", 16, 4, "DWORD"},
    {"wFeature", 20, 2, "WORD"},
    {"wOption", 22, 2, "WORD"},
    {"dwDriveNumber", 24, 4, "DWORD"},
    {"dwDriveType", 28, 4, "DWORD"},
    {"reserved1", 32, 480, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DriveFeatures

// --- sense buffers (controller to host)

namespace PasswordRecovery {
inline constexpr StructureLayout::Member Members[] = {
    {"bQuestion", 0, 256, "BYTE []"},
    {"reserved1", 256, 256, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PasswordRecovery

namespace GetKey {
inline constexpr StructureLayout::Member Members[] = {
    {"bKey", 0, 32, "BYTE []", StructureLayout::Secret},
    {"reserved1", 32, 480, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace GetKey

// The key server's name reads back in the layout it is set in.
namespace GetServer = ServerName;

namespace BootPasswordStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"wStatus", 0, 2, "WORD"},
    {"reserved1", 2, 510, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace BootPasswordStatus

namespace BootStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"dwCompleteStatus", 0, 4, "DWORD"},
    {"dwBootStatus", 4, 4, "DWORD"},
    {"reserved1", 8, 504, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace BootStatus

namespace PasswordStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"dwNumberOfRoles", 0, 4, "DWORD"},
    {"dwCryptoAttemptsRemaining", 4, 4, "DWORD"},
    {"dwCryptoLockoutSecondsRemaining", 8, 4, "DWORD"},
    {"dwUserAttemptsRemaining", 12, 4, "DWORD"},
    {"dwUserLockoutSecondsRemaining", 16, 4, "DWORD"},
    {"reserved1", 20, 492, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PasswordStatus

namespace KeyManagerStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"bRetreivalStatus", 0, 1, "BYTE"},
    {"bConnectionStatus", 1, 1, "BYTE"},
    {"reserved1", 2, 510, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace KeyManagerStatus

namespace IKEKStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"bIkek", 0, 1, "BYTE"},
    {"bIkekReset", 1, 1, "BYTE"},
    {"bControllerKey", 2, 1, "BYTE"},
    {"reserved1", 3, 509, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace IKEKStatus

namespace LocalKEKCacheAttributes {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSupportedBits", 0, 4, "DWORD"},
    {"wMinRetryAttempts", 4, 2, "WORD"},
    {"wMaxRetryAttempts", 6, 2, "WORD"},
    {"wCurrentRetryAttempts", 8, 2, "WORD"},
    {"wMinRetryInterval", 10, 2, "WORD"},
    {"wMaxRetryInterval", 12, 2, "WORD"},
    {"wCurrentRetryInterval", 14, 2, "WORD"},
    {"dwFlags", 16, 4, "DWORD"},
    {"reserved1", 20, 492, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LocalKEKCacheAttributes

// Ten role entries of 20 bytes from byte 4: value, name, capability bits.
namespace RoleAttributes {
inline constexpr StructureLayout::Member Members[] = {
    {"dwNumberOfROles", 0, 4, "DWORD"},
    {"bRoleValue0", 4, 1, "BYTE"},
    {"bRoleType0", 5, 15, "BYTE []"},
    {"dwSupportedDetailField0", 20, 4, "DWORD"},
    {"bRoleValue1", 24, 1, "BYTE"},
    {"bRoleType1", 25, 15, "BYTE []"},
    {"dwSupportedDetailField1", 40, 4, "DWORD"},
    {"bRoleValue2", 44, 1, "BYTE"},
    {"bRoleType2", 45, 15, "BYTE []"},
    {"dwSupportedDetailField2", 60, 4, "DWORD"},
    {"bRoleValue3", 64, 1, "BYTE"},
    {"bRoleType3", 65, 15, "BYTE []"},
    {"dwSupportedDetailField3", 80, 4, "DWORD"},
    {"bRoleValue4", 84, 1, "BYTE"},
    {"bRoleType4", 85, 15, "BYTE []"},
    {"dwSupportedDetailField4", 100, 4, "DWORD"},
    {"bRoleValue5", 104, 1, "BYTE"},
    {"bRoleType5", 105, 15, "BYTE []"},
    {"dwSupportedDetailField5", 120, 4, "DWORD"},
    {"bRoleValue6", 124, 1, "BYTE"},
    {"bRoleType6", 125, 15, "BYTE []"},
    {"dwSupportedDetailField6", 140, 4, "DWORD"},
    {"bRoleValue7", 144, 1, "BYTE"},
    {"bRoleType7", 145, 15, "BYTE []"},
    {"dwSupportedDetailField7", 160, 4, "DWORD"},
    {"bRoleValue8", 164, 1, "BYTE"},
    {"bRoleType8", 165, 15, "BYTE []"},
    {"dwSupportedDetailField8", 180, 4, "DWORD"},
    {"bRoleValue9", 184, 1, "BYTE"},
    {"bRoleType9", 185, 15, "BYTE []"},
    {"dwSupportedDetailField9", 200, 4, "DWORD"},
    {"reserved1", 204, 308, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
inline constexpr std::size_t Entries = 10;
inline constexpr std::size_t EntryBytes = at("bRoleValue1") - at("bRoleValue0");
static_assert(EntryBytes == 20 && at("bRoleValue0") + Entries * EntryBytes == at("reserved1"),
              "ten entries of 20 bytes from byte 4");
static_assert((RecordSize - at("bRoleValue0")) / EntryBytes == 25,
              "the 508 bytes after the count hold 25 entries of 20");
} // namespace RoleAttributes

} // namespace EncryptionLayout
} // namespace StructureLayouts
