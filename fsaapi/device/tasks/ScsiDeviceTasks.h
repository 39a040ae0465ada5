// The device tasks the firmware runs on a drive (verify, zero, secure
// erase, ATA password), and the firmware's own drive blink.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>
#include <string>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_DEVICE_TASK_SIZE = 56;
constexpr uint32_t FSA_DEVICE_TASK_TEXT = 23;
constexpr uint32_t FSA_DEVICE_TASK_MAX_TEXT = 31;

enum : uint32_t {
    FSA_TASK_VERIFY = 4,
    FSA_TASK_ZERO = 6,
    FSA_TASK_SECURE_ERASE = 9,
    FSA_TASK_SECURE_ERASE_WITH_TEXT = 11,
    FSA_TASK_SET_ATA_PASSWORD = 12,
    FSA_TASK_CLEAR_ATA_PASSWORD = 13,
};

enum : uint32_t {
    CT_IDENTIFY_DEVICE = 241,
};

// The text that selects the ATA secure erase: a setting of the program,
// "ERASE_UNIT" unless the environment variable FSA_ATA_SECURE_ERASE_SELECTOR
// or FsaSetAtaSecureEraseSelector gives another. It becomes the drive's ATA
// password for the erase and is never written to a trace.
std::string FsaAtaSecureEraseSelector();
void FsaSetAtaSecureEraseSelector(const char* text);

// All raise their failure; a thrown 72 of the verify becomes 518.
void SCSI_StartVerify(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t replace);
void SCSI_StartZero(FSAAPI_CONTEXT* context, uint32_t handle);
// Without a text the firmware's own method; the selector text the ATA
// secure erase; any other text an erase with that text. 7 for a text of
// more than 31 characters.
FSA_STATUS SCSI_StartSecureErase(FSAAPI_CONTEXT* context, uint32_t handle, const char* text);
// Clears and sets the ATA password to `text`, then erases with it; when the
// erase fails the password set here is cleared again.
FSA_STATUS SCSI_StartATASecureErase(FSAAPI_CONTEXT* context, uint32_t handle, const char* text);
FSA_STATUS SCSI_SetATAPassword(FSAAPI_CONTEXT* context, uint32_t handle, const char* text);
// Returns its status instead of raising it.
FSA_STATUS SCSI_ClearATAPassword(FSAAPI_CONTEXT* context, uint32_t handle, const char* text);
// The firmware's own blink of the drive `handle`, on or off; not checked.
void SCSI_FWBlinkDrive(FSAAPI_CONTEXT* context, uint32_t handle, int on);
