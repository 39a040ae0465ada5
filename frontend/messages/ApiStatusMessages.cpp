// The firmware API status texts the front end reports: the library's table
// of firmware API statuses, overlaid with the statuses only the front end
// reports and three texts of its own.
#include "frontend/messages/ApiStatusMessages.h"

#include "RaidLib/types/StatusMessageTable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One row of a table that maps a status code to its text. The rows need no order, since
// frontEndText compares them one after the other: 745 stands between 528 and 631. A new row may go
// anywhere, but its code must not be in the table yet, because the first match ends the search and
// a second row with that code would not be reached.
struct ApiText {
    // Unsigned, to match the key that setAPIErrorMessage makes from its signed argument before the
    // comparison.
    uint32_t code;
    // A string literal, so it lives as long as the program and no one frees it. Line breaks are
    // part of the text and differ from row to row: 745 ends with one, 631 does not, and 660 has
    // one at each end. A text must fit the caller's buffer together with its terminating null,
    // which leaves 285 characters of the 286 for the message itself.
    const char* text;
};

// The front end's own texts, by code.
constexpr ApiText FrontEndTexts[] = {
    {6, "General failure: The requested function failed."},
    {528, "The controller was unable complete the requested operation because the controllers "
          "maximum limit of partitions would be exceeded."},
    {745, "The firmware image is not supported on this controller.\n"},
    {631, "Write Back Caching enable successful."},
    {632, "Write Back Caching enable failed."},
    {633, "Write Back Caching disable successful."},
    {634, "Write Back Caching disable failed."},
    {635, "Write Back Caching Policy change failed."},
    {636, "Write Back Caching dirty page threshold change failed."},
    {637, "Addition of SSD to Tembra pool is not allowed because Tembra is having dirty data. Please disable the Tembra write-back caching on all logical devices and try later.\n\n"},
    {638, "Removal of SSD from Tembra pool is not allowed because Tembra is having dirty data. Please disable the Tembra write-back caching on all logical devices and try later.\n\n"},
    {646, "Command ignored. Coherency Check already running."},
    {647, "Coherency check successfully started."},
    {648, "Coherency check successfully started."},
    {649, "Coherency Check start failed. Container has other tasks running."},
    {650, "Coherency Check start failed. Could not allocate resources."},
    {651, "Coherency Check start failed. Operation not allowed ."},
    {652, "Coherency Check completeted instantly."},
    {653, "Tunable performance mode invalid."},
    {654, "Tunable performance version returned by the controller is not supported."},
    {655, "The Specified Performance Mode is not User Tunable."},
    {656, "The Specified Performance Mode is not supported by the controller."},
    {657, "Improper list of parameters received."},
    {659, "\nThe selected physical device(s) is/are part of a logical device \nor assigned as spare(s). The requested task cannot be initiated."},
    {660, "\nThere was an error in the SMP Command\n"},
    {661, "\nCould not complete SMP Command\n"},
    {662, "\nThe SMP Command Timed Out\n"},
    {663, "\nInvalid Parameter in the SMP Command\n"},
    {664, "\nInvalid Function Type Returned in the SMP Response\n"},
    {665, "\nInvalid Response Type in the SMP Response\n"},
    {666, "Coherency Check start failed. Tembra is not configured."},
    {669, "\n A rescan is already in progress. "},
    {670, "The SMP request data length is too large for the firmware. It only supports 452 bytes."},
    {671, "The SMP response data length is too large for the firmware. It only supports 452 bytes."},
    {672, "The firmware did not accept all the SMP request data."},
    {673, "The firmware did not give all the SMP response data."},
    {675, "Controller cache preservation is already in the requested state."},
    {676, "Cannot execute the requested operation because controller is in the preserved state."},
    {677, "Cannot enable preserve cache feature because tembra is present."},
    {678, "Cannot execute the requested operation because the controller cache preservation feature is enabled."},
    {684, "Monitor log severity level is already in the requested level."},
    {685, "Monitor log severity level is greater than the compiled severity level."},
    {688, "The controller failed to set the controller mode."},
    {689, "There is no entry in the controller device logs for the specified device."},
    {694, "Expander upgrade is not supported on a Virtual SGPIO enclosure device."},
    {695, "The requested expander upgrade type is not supported."},
    {696, "Could not find download microcode status page for the SES enclosure."},
    {697, "Reading the expander firmware/manufacturing image file failed."},
    {698, "There was a failure in expander firmware upgrade."},
    {699, "There was a failure in expander manufacturing upgrade."},
    {700, "There was a failure in performing expander upgrade."},
    {701, "There was an error in changing the device cache policy.\nEither the device is RAW (without metadata) or there was a general failure."},
    {702, "The requested feature is not supported on this controller."},
    {703, "One of the parameters is already same as the existing value.\n"},
    {704, "Password already exists.\n"},
    {705, "No Password exists on this drive.\n"},
    {706, "Wrong ATA password, Clear cannot be done.\n"},
    {707, "There was a failure in expander CPLD upgrade."},
    {708, "Clearing of controller SAS PHY error logs failed.\n"},
    {709, "Successfully deleted the logical drives specified in the command."},
    {710, "Could not delete the logical drives specified in the command."},
    {711, "No logical devices scheduled for deletion.\n"},
    {712, "Invalid force option specified in the delete logical drive command."},
    {713, "Invalid hardware type specified.\n"},
    {714, "Diagnostic test on specified hardware type is not supported.\n"},
    {715, "Invalid hardware sub task for the given hardware type.\n"},
    {716, "Diagnostic sub task on specified hardware type is not supported.\n"},
    {717, "Invalid diagnostic test id.\n"},
    {718, "No callback function specified.\n"},
    {719, "The diagnostic test could not be initiated.\n"},
    {720, "Diagnostic test is already in progress.\n"},
    {721, "Firmware does not support any way to return status of the diagnostic test.\n"},
    {722, "Tarnweld unit is not present. Cannot start tarnweld diagnostic task.\n"},
    {723, "Tarnweld unit not in ready state. Cannot start tarnweld diagnostic task.\n"},
    {724, "Maximum timeout for a diagnostic task has been reached.\n"},
    {725, "DFE structure version returned by firmware is not supported.\n"},
    {726, "The requested serdes sub command is not supported for this PCI Serdes operation.\n"},
    {727, "Serdes structure version is not supported.\n"},
    {728, "Invalid serdes sub command returned by firmware.\n"},
    {729, "Invalid PCIe lane identifier returned by firmware.\n"},
    {730, "Data length for the SCSI passthrough command is greater than the max supported value of %d bytes.\n"},
    {731, "The configuration in the FIB doesn\xE2\x80\x99" "t meet firmware specifications.\n"},
    {732, " Invalid command.\n"},
    {733, "PBSI sub Command not supported.\n"},
    {734, "The requested fairness mode is invalid.\n"},
    {735, "The controller is already in the requested fairness mode.\n"},
    {736, "Cannot set fairness parameters when fairness mode is disabled.\n"},
    {737, "One or more parameters in the request were out of range.\n"},
    {738, "The requested hardware type is invalid.\n"},
    {739, "Hardware log version returned is not supported.\n"},
    {740, "There was a mismatch in hardware type returned by the controller.\n"},
    {741, "The requested backup unit command is invalid.\n"},
    {742, "The requested backup unit sub command is invalid.\n"},
    {743, "The requested backup unit command is not supported.\n"},
    {744, "The requested backup unit command cannot be performed because backup unit is not present.\n"},
    {746, "The verify write feature is not supported on this controller.\n"},
    {747, "The requested verify write setting is invalid.\n"},
    {748, "Verify write setting is already in the requested state.\n"},
    {749, "The requested function is not supported on this controller mode.\n"},
    {1066, "The selected RAID level not supported by this controller"},
    {1067, "The stripe size specified is not supported"},
    {1068, "The raid level specified is not supported on this array."},
    {1069, "Insufficient space available in device(s) specified to move logical drive\n"},
    {1070, "Insufficient unused space available in specified array to move logicaldrive\n"},
    {1071, "The specified controller is Belvar which will be already enumerated in Brisnel BuildChildren"},};

// The one text that carries a number: the largest pass-through length.
constexpr uint32_t PassThroughLimitCode = 730;

// Looks a code up in the front end's own table alone. Null is a normal answer and sends
// setAPIErrorMessage on to the library's table, as for 658, which has no row here.
const char* frontEndText(uint32_t code)
{
    // A plain scan from the first row to the last; the table is short and a text is looked up once
    // for each message.
    for (const ApiText& row : FrontEndTexts)
        if (row.code == code)
            return row.text;
    // No default text is given here, because it would hide the library's text for the code.
    return nullptr;
}

} // namespace

// Tries three sources in a fixed order: the front end's table, the library's table, and last the
// message that ret makes for itself. Code 6 therefore gives the front end's "General failure" text
// whatever the library holds for 6. Besides that last resort, ret is used only for the number in
// the text of code 730.
char* setAPIErrorMessage(int code, char* dst, Ret ret)
{
    // Without a buffer there is nowhere to write, so null goes back before the lookups and before
    // any copy.
    if (dst == nullptr)
        return dst;
    // A negative code wraps to a large value: -1 becomes 4294967295. No front-end row has such a
    // code, so it goes on to the library's table and from there, if need be, to ret.
    const uint32_t key = static_cast<uint32_t>(code);
    // This lookup has to come before the library's, since that order is what lets a front-end text
    // replace the library's text for the same code.
    const char* text = frontEndText(key);
    if (text == nullptr)
        text = StatusMessages::apiStatusText(key);
    // Neither table knows the code. The buffer is handed to ret, and whatever pointer that call
    // returns is the result.
    if (text == nullptr)
        return ret.getErrorMessage(dst);
    // For this code ret carries the length to show: with an UnsignedReturnValue of 512 the text
    // ends in "max supported value of 512 bytes."
    if (key == PassThroughLimitCode) {
        // Formatted into a copy: the text is data with one number put in.
        std::string message = text;
        // The placeholder is found and replaced as two plain characters; no printf formatting
        // takes place. Without the test against npos, replace would throw std::out_of_range for a
        // text that holds no placeholder. The number is shown as a signed 32-bit value, so
        // 4294967295 reads as -1.
        size_t at = message.find("%d");
        if (at != std::string::npos)
            message.replace(at, 2, std::to_string(static_cast<int32_t>(ret.UnsignedReturnValue)));
        // The length comes from the finished message and not from the table's text, as the number
        // changes it: "512" for "%d" adds one character, and the longest number, -2147483648, adds
        // nine. The extra byte is the terminating null.
        std::memcpy(dst, message.c_str(), message.size() + 1);
        return dst;
    }
    // The other texts are copied as they stand, so a percent sign in one of them has no special
    // meaning. The added byte takes the terminating null along.
    std::memcpy(dst, text, std::strlen(text) + 1);
    return dst;
}
