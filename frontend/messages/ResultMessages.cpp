/*
 * Turns the status record of a failed call, or an outcome code, into text, and writes it to the
 * error or event log through qelmprintf. getErrorMessage chooses by ReturnCode which field
 * explains the failure: -2 reads SignedReturnValue, -4 IOCTLReturnCode, -5 APIReturnCode, and
 * other codes are looked up in a table. hasErrorMessage repeats that choice without logging, so
 * the two switches have to change together. writeEventLogEntry reads the globals returnCodes and
 * logEntryAction, so it reports whatever they hold at the time of the call.
 */
#include "frontend/messages/ResultMessages.h"

#include "frontend/messages/ApiStatusMessages.h"
#include "common/firmware/FirmwareImageFile.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

struct CodeText {
    int code;
    const char* text;
};

// There are no rows for -2, -4 and -5: getErrorMessage handles them before it looks here, so a row
// for one of them would not be shown. 0 has no row either, which makes hasErrorMessage false for
// it.
constexpr CodeText LibraryTexts[] = {
    {-1, "The requested action is not supported"},
    {-3, "Unsupported Error (resource failure)"},
    {-6, "Unsupported Error (busy failure)"},
    {-7, "The requested action has timed out"},
    {-8, "Unsupported Error (parameter limit failure)"},
    {-9, "Unsupported Error (general failure)"},
    {-10, "Unsupported Error (more info)"},
    {-11, "Unsupported Error (uninitialized)"},
    {-12, "Unsupported Error (object not found)"},
    {-13, "Unsupported Error (exception thrown)"},
    {-14, "Unsupported Error (output overflow)"},
    {-15, "Unsupported Error (debug overflow)"},
    {-16, "Unsupported Error (invalid command/buffer)"},
    {-100, "Unsupported Error (parse error)"},
};

constexpr CodeText ParameterCheckTexts[] = {
    {30, "Specified driver(s) do not match any currently installed device."},
    {31, "Specified driver file does not exist."},
    {ImageFileTooLarge, "The image file is larger than any firmware image the device can take."},
    {50, "The number of drives for move array command should be same as existing number of "
         "array members\n"},
    {51, "The requested operation cannot be performed as the physical devices specified are a "
         "mix of SAS and SATA.\n"},
    {52, "One or more drives doesn't have the capability of setting the move array\n"},
    {53, "Hotspare can protect multiple arrays only if all the arrays spare rebuild mode is of "
         "type Dedicated.\n"},
};

constexpr CodeText ProfileTexts[] = {
    {1, "Aggressive"},
    {2, "Normal"},
    {3, "Relaxed"},
    {4, "User Defined"},
};

// Indexed by the parameter id, so the order carries the meaning: id 0 is the first name and id 12
// the last. A name put in the middle would shift the ones after it.
constexpr const char* ParameterNames[] = {
    "MAX_ALLOWED_CRC_ERROR_COUNT",   "CRC_ERROR_DURATION_SEC",
    "MAX_ALLOWED_NOT_READY_COUNT",   "MAX_ALLOWED_SEL_TIMEOUT_COUNT",
    "MAX_ALLOWED_ASYNC_FREEZE_COUNT", "ASYNC_FREEZE_DURATION_SEC",
    "NEXUS_BUSY_DURATION_SEC",       "MAX_IO_TIMEOUT_SEC",
    "PER_ITERATION_IO_TIMEOUT_SEC",  "MAX_RETRY_COUNT",
    "ALLOW_BBR_ON_WRITE_FAILURE",    "MAX_ALLOWED_MEDIUM_ERROR_COUNT",
    "MEDIUM_ERROR_DURATION_SEC",
};

// The first matching row wins, so a second row with the same code would not be found. Null means
// no row, and the callers supply their own fallback.
template <size_t N> const char* lookup(const CodeText (&table)[N], int code)
{
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return nullptr;
}

// `form` must hold exactly one conversion that takes an unsigned, such as %x. A negative value
// prints as its two's complement, so -2 becomes 0xfffffffe. Text beyond 127 characters is cut.
std::string hexText(const char* form, int value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, form, static_cast<unsigned>(value));
    return buffer;
}

void errorLogLine(const char* commandWord, const std::string& message)
{
    // A null word becomes an empty one, because a null pointer must not be appended to a
    // std::string.
    qelmprintf(QELM_ERRORLOG, std::string("VELDRAN ") + (commandWord ? commandWord : "") +
                                  " ERROR: " + message);
}

} // namespace

std::string setParameterCheckErrorMessage(int code)
{
    const char* text = lookup(ParameterCheckTexts, code);
    // A code with no row is put into the message in hex, so the text still names the failure.
    return text != nullptr ? text : hexText("Parameter Check failure occured (0x%x)", code);
}

bool sayImageTooLarge(const Ret& ret, const std::string& path)
{
    // SignedReturnValue is read as a parameter-check code only under return code -2, so the same
    // number under another return code is not this refusal.
    if (ret.ReturnCode != -2 || ret.SignedReturnValue != ImageFileTooLarge)
        return false;
    std::printf("The file %s is larger than any firmware image the device can take; it is not read.\n",
                path.c_str());
    return true;
}

std::string setIOCTLErrorMessage(int code)
{
    // Zero gives a single space, not an empty string; 5 gives "IOCTL failure occurred (0x5)".
    return code == 0 ? std::string(" ") : hexText("IOCTL failure occurred (0x%x)", code);
}

std::string apiErrorMessage(int code, const Ret& ret)
{
    // The result is a std::string, so the caller holds no pointer into this local array.
    char buffer[ApiMessageBufferSize + Ret::MessageBufferSize] = {};
    return setAPIErrorMessage(code, buffer, ret);
}

bool hasErrorMessage(const Ret& ret)
{
    switch (ret.ReturnCode) {
    case -2:
    case -5:
        return true;
    case -4:
        // With code 0 the ioctl text is blank, so it does not count as a message.
        return ret.IOCTLReturnCode != 0;
    default:
        return lookup(LibraryTexts, ret.ReturnCode) != nullptr;
    }
}

std::string getErrorMessage(const char* commandWord, const Ret& ret)
{
    std::string message;
    switch (ret.ReturnCode) {
    case -2:
        message = setParameterCheckErrorMessage(ret.SignedReturnValue);
        break;
    case -4:
        message = setIOCTLErrorMessage(ret.IOCTLReturnCode);
        break;
    case -5:
        message = apiErrorMessage(ret.APIReturnCode, ret);
        break;
    default: {
        const char* text = lookup(LibraryTexts, ret.ReturnCode);
        message = text != nullptr ? text : "Unsupported Error (unknown failure)";
    }
    }
    // One call adds several log lines: this one, then logRet's heading, ReturnCode and one line
    // for each nonzero field. For -5 with only APIReturnCode set besides, that makes four.
    errorLogLine(commandWord, message);
    logRet(ret);
    return message;
}

void logRet(const Ret& ret)
{
    qelmprintf(QELM_ERRORLOG, "** Return structure details **");
    // ReturnCode is written even when it is 0; the fields in the table below are skipped when 0.
    qelmprintf(QELM_ERRORLOG, hexText("   ReturnCode()          = 0x%x", ret.ReturnCode));
    const struct {
        const char* form;
        // One signed type serves the whole table. hexText casts back to unsigned, so
        // UnsignedReturnValue keeps its bits.
        int32_t value;
    } fields[] = {
        {"   APIReturnCode()       = 0x%x", ret.APIReturnCode},
        {"   IOCTLReturnCode()     = 0x%x", ret.IOCTLReturnCode},
        {"   RetryNumber()         = 0x%x", ret.RetryNumber},
        {"   UnsignedReturnValue() = 0x%x", static_cast<int32_t>(ret.UnsignedReturnValue)},
        {"   SignedReturnValue()   = 0x%x", ret.SignedReturnValue},
        {"   SenseDataError()      = 0x%x", ret.SenseDataError},
        {"   SenseKey()            = 0x%x", ret.SenseKey},
        {"   SenseCode()           = 0x%x", ret.SenseCode},
        {"   SenseCodeQualifier()  = 0x%x", ret.SenseCodeQualifier},
    };
    for (const auto& field : fields)
        if (field.value != 0)
            qelmprintf(QELM_ERRORLOG, hexText(field.form, field.value));
}

const char* getErrorTunableProfileString(int profile)
{
    const char* text = lookup(ProfileTexts, profile);
    return text != nullptr ? text : "Unknown";
}

const char* getErrorTunableParamString(int parameter)
{
    // Taken from the array, so the range check follows when a name is added.
    constexpr int count = static_cast<int>(sizeof ParameterNames / sizeof ParameterNames[0]);
    return parameter >= 0 && parameter < count ? ParameterNames[parameter] : "Unknown";
}

std::string getErrorTunableErrorMessage(const char* commandWord, const Ret& ret)
{
    // The detail words of the refusal: the first and second value and the
    // parameter id.
    const int first = ret.ErrorData1;
    const int second = ret.ErrorData2;
    const int parameter = ret.ErrorData3;
    char buffer[512];
    switch (ret.APIReturnCode) {
    // Here the first detail word is the parameter id, whereas 693 has the id in the third.
    case 692:
        std::snprintf(buffer, sizeof buffer,
                      "The parameter (%s) requested in the error tunable command is not "
                      "supported on this controller.",
                      getErrorTunableParamString(first));
        break;
    // The first two words are the limits: 5 and 5 say that only 5 is accepted, 1 and 10 give a
    // range.
    case 693:
        if (first == second)
            std::snprintf(buffer, sizeof buffer,
                          "The value for parameter (%s) can only take one value (%d).",
                          getErrorTunableParamString(parameter), first);
        else
            std::snprintf(buffer, sizeof buffer,
                          "The value for parameter (%s) can be in the range of %d and %d.",
                          getErrorTunableParamString(parameter), first, second);
        break;
    // The first word is the profile id, shown with its name: 2 reads "2: Normal", 9 reads "9:
    // Unknown".
    case 691:
        std::snprintf(buffer, sizeof buffer,
                      "The profile id (%d: %s) requested in the error tunable command is not "
                      "supported on this controller.",
                      first, getErrorTunableProfileString(first));
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%s",
                      "There was an error in executing the requested error tunable operation.");
    }
    errorLogLine(commandWord, buffer);
    return buffer;
}

std::string replace_str(const std::string& text, const std::string& pattern,
                        const std::string& replacement)
{
    // find reports an empty pattern at position 0, which would put the replacement in front of the
    // text, so an empty pattern counts as not found.
    size_t at = pattern.empty() ? std::string::npos : text.find(pattern);
    if (at == std::string::npos)
        return text;
    // Later occurrences stay: "a-b-c" with "-" replaced by "+" gives "a+b-c".
    return text.substr(0, at) + replacement + text.substr(at + pattern.size());
}

std::string append_str(const std::string& text)
{
    if (text.size() > 48)
        return text;
    // 48 characters get one dot and 10 get 39, so a padded text ends in at least one dot. Longer
    // texts are returned uncut.
    return text + std::string(49 - text.size(), '.');
}

// The code handed back is the entry's own, not the outcome: 20 gives 1 and 21 gives 0. When the
// result is false, `status` and `code` are left untouched.
bool outcomeEntry(int outcome, const Ret& result, std::string& status, unsigned& code)
{
    switch (outcome) {
    case 0: status = "success"; code = 0; return true;
    case 2: status = "aborted"; code = 2; return true;
    case 3: status = "invalid arguments"; code = 3; return true;
    case 4: status = "unsupported"; code = 4; return true;
    case 6: status = "invalid adapter"; code = 6; return true;
    case 7:
    case 8: return false;
    case 20: status = "Command failed.\n"; code = 1; return true;
    case 21: status = "Command completed successfully. No reboot required.\n"; code = 0; return true;
    case 22: status = "Command completed successfully. Reboot required.\n"; code = 2; return true;
    // Only this outcome is judged by the record. ReturnCode 0 is success whatever the API code;
    // otherwise 96, 505, 506 and 609 still count as success, 587, 590 and 745 fail with 0x10, and
    // the rest fail with 1.
    case 5: {
        const int api = result.APIReturnCode;
        if (result.ReturnCode == 0 || api == 96 || api == 505 || api == 506 || api == 609) {
            status = "success";
            code = 0;
        } else if (api == 587 || api == 590 || api == 745) {
            status = "failure";
            code = 0x10;
        } else {
            status = "failure";
            code = 1;
        }
        return true;
    }
    default: status = "failure"; code = 1; return true;
    }
}

void writeEventLogEntry(int outcome)
{
    std::string status;
    unsigned code = 0;
    if (!outcomeEntry(outcome, returnCodes, status, code))
        return;
    char text[160];
    std::snprintf(text, sizeof text, "Status: %s, ReturnCode: 0x%X", status.c_str(), code);
    // The action is joined outside the fixed buffer, so the 160 bytes do not limit its length.
    // Outcome 5 with a nonzero ReturnCode, API code 587 and no action gives "Status: failure,
    // ReturnCode: 0x10".
    std::string entry = logEntryAction.empty() ? std::string(text)
                                               : logEntryAction + ", " + text;
    qelmprintf(QELM_EVENTLOG, entry);
}
