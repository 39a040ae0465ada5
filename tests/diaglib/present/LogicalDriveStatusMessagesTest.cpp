// A logical drive's status messages: parity initialisation, its status,
// the erase fallbacks, the checks that run whatever the status, and the
// alignment to its array's block size.
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/diaglib/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;
using namespace StatusText;

// Expected severities are written as literals rather than taken from the presenter's constants, so
// the tables state the text a caller finally sees.
const std::string C = "Critical", W = "Warning", I = "Info";
const std::string kStatus = "ATTR_NAME_STATUS", kParity = "ATTR_NAME_PARITY_INITIALIZATION_STATUS",
                  kErase = "ATTR_NAME_ERASE_STATUS";

// Completes the attribute value: status("FAILED") gives ATTR_VALUE_STATUS_FAILED.
std::string status(const std::string& value) { return "ATTR_VALUE_STATUS_" + value; }

TEST(LogicalDriveStatusMessages, StatusAndParityInitialisation)
{
    // The same parity value reads two ways. With status RPI_IN_PROGRESS it gives the rapid parity
    // warning alone; with status OK it gives the background message as Info. RPI_IN_PROGRESS
    // without a parity attribute gives nothing.
    const std::string parityRunning = "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS";
    // NOT_STARTED is needed for the queued background message, but a drive in RPI_QUEUED is
    // content with a parity value nobody knows, such as ATTR_VALUE_OTHER. A background message
    // does not replace the status message: FAILED with queued parity yields both.
    const std::string parityQueued = "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED";
    // A case holds a label, the drive's attributes and the expected texts with their severities;
    // empty braces at the end expect no message. In the erase rows ERASE_IN_PROGRESS opens a
    // second lookup: no erase status gives LdEraseInProgress, QUEUED_FOR_ERASE gives
    // LdQueuedForErase and another value gives LdEraseOther. With status OK the erase status is
    // ignored.
    const std::vector<StatusCase> cases = {
        {"rapid parity without its status", {{kStatus, status("RPI_IN_PROGRESS")}}, {}},
        {"rapid parity before background", {{kStatus, status("RPI_IN_PROGRESS")}, {kParity, parityRunning}},
         {{LdRapidParityInProgress, W}}},
        {"rapid parity queued", {{kStatus, status("RPI_QUEUED")}, {kParity, "ATTR_VALUE_OTHER"}},
         {{LdRapidParityQueued, W}}},
        {"background running", {{kStatus, status("OK")}, {kParity, parityRunning}},
         {{LdBackgroundParityInProgress, I}}},
        {"background queued", {{kStatus, status("OK")}, {kParity, parityQueued}}, {{LdBackgroundParityQueued, I}}},
        {"background and a status", {{kStatus, status("FAILED")}, {kParity, parityQueued}},
         {{LdBackgroundParityQueued, I}, {LdFailed, C}}},
        {"parity status alone, no other value", {{kParity, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED"}}, {}},
        {"SCSI ID conflict", {{kStatus, status("DISABLED_FROM_SCSI_ID_CONFLICT")}}, {{LdScsiIdConflict, C}}},
        {"improperly connected", {{kStatus, status("DRIVE_IMPROPERLY_CONNECTED")}}, {{LdImproperlyConnected, C}}},
        {"expanding", {{kStatus, status("EXPANDING")}}, {{LdExpanding, W}}},
        {"failed", {{kStatus, status("FAILED")}}, {{LdFailed, C}}},
        {"encryption off", {{kStatus, status("ENCRYPTED_VOLUME_ENCRYPTION_OFF")}}, {{LdEncryptionOff, C}}},
        {"unsupported", {{kStatus, status("UNSUPPORTED_ON_THIS_CONTROLLER")}}, {{LdUnsupported, C}}},
        {"overheated", {{kStatus, status("HARDWARE_HAS_OVERHEATED")}}, {{LdOverheated, C}}},
        {"overheating", {{kStatus, status("HARDWARE_IS_OVERHEATING")}}, {{LdOverheating, W}}},
        {"interim recovery", {{kStatus, status("INTERIM_RECOVERY")}}, {{LdInterimRecovery, W}}},
        {"not configured", {{kStatus, status("NOT_CONFIGURED")}}, {{LdNotConfigured, W}}},
        {"not yet available", {{kStatus, status("NOT_YET_AVAILABLE")}}, {{LdNotYetAvailable, W}}},
        {"ejected", {{kStatus, status("EJECTED")}}, {{LdEjected, W}}},
        {"erase without its status", {{kStatus, status("ERASE_IN_PROGRESS")}}, {{LdEraseInProgress, W}}},
        {"erase queued",
         {{kStatus, status("ERASE_IN_PROGRESS")}, {kErase, "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
         {{LdQueuedForErase, W}}},
        {"erase of another status", {{kStatus, status("ERASE_IN_PROGRESS")}, {kErase, "ATTR_VALUE_ERASE_STATUS_ERASING"}},
         {{LdEraseOther, W}}},
        {"erase status without erasing", {{kStatus, status("OK")}, {kErase, "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
         {}},
        {"queued for expansion", {{kStatus, status("QUEUED_FOR_EXPANSION")}}, {{LdQueuedForExpansion, W}}},
        {"ready for recovery", {{kStatus, status("READY_FOR_RECOVERY")}}, {{LdQueuedForRebuild, W}}},
        {"recovering", {{kStatus, status("RECOVERING")}}, {{LdRebuilding, W}}},
        {"wrong drive replaced", {{kStatus, status("WRONG_DRIVE_REPLACED")}}, {{LdWrongDriveReplaced, C}}},
        {"OK", {{kStatus, status("OK")}}, {}},
        {"no status at all", {}, {}},
    };
    expectStatus("ATTR_VALUE_TYPE_LOGICAL_DRIVE", cases);
}

TEST(LogicalDriveStatusMessages, ChecksThatRunWhateverTheStatus)
{
    // This one state raises two messages. They appear as two entries only because their texts
    // differ, since the map is keyed by text.
    const std::string lockUp = "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP";
    // The logical drive type works as an exclusion: a hidden drive is reported when the type is
    // absent or DATA, and left out when it is CACHE. The split-mirror orphan type does not exclude
    // it and adds a warning of its own.
    const std::string hidden = "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE";
    const std::vector<StatusCase> cases = {
        {"stripe-size lock-up twice over", {{"ATTR_NAME_STATE", lockUp}},
         {{LdStripeLockUp, W}, {LdStripeLockUpPlain, W}}},
        {"another state", {{"ATTR_NAME_STATE", "ATTR_VALUE_STATE_OK"}}, {}},
        {"lost path", {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{LdPathFailure, W}}},
        {"hidden", {{"ATTR_NAME_IS_VOLUME_HIDDEN", hidden}}, {{LdHidden, I}}},
        {"hidden data drive",
         {{"ATTR_NAME_IS_VOLUME_HIDDEN", hidden}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}},
         {{LdHidden, I}}},
        {"hidden caching drive",
         {{"ATTR_NAME_IS_VOLUME_HIDDEN", hidden}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         {}},
        {"not hidden", {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE"}}, {}},
        {"failed hidden orphan",
         {{kStatus, status("FAILED")},
          {"ATTR_NAME_IS_VOLUME_HIDDEN", hidden},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}},
         {{LdFailed, C}, {LdHidden, I}, {LdOrphan, W}}},
    };
    // The last case expects three messages from one drive, for its status, its hidden flag and its
    // type, so a match in one check must not end the others.
    expectStatus("ATTR_VALUE_TYPE_LOGICAL_DRIVE", cases);
}

TEST(LogicalDriveStatusMessages, AlignmentToTheArraysBlockSize)
{
    // Null leaves the attribute off the device altogether, which is a different case from an
    // attribute whose text is no number, such as "x".
    struct Alignment {
        const char* alignment; // the array's, in bytes; null: none
        const char* offset;    // the drive's, in blocks; null: none
        bool misaligned;
    };
    // The flags agree with turning the alignment into 512-byte blocks by whole division and
    // testing the remainder of the offset. 262144 is 512 blocks: 2048 leaves 0, 100 leaves 100 and
    // 513 leaves 1. 1024 is 2 blocks, so 3 leaves 1. 512 is 1 block, which fits every offset. 256
    // and 511 come to 0 blocks, which must count as no alignment and never be divided by.
    const Alignment cases[] = {
        {"262144", "2048", false}, {"262144", "100", true}, {"256", "100", false}, {"511", "3", false},
        {"512", "3", false},       {"1024", "3", true},     {"262144", "0", false}, {"262144", "x", false},
        {"262144", nullptr, false}, {nullptr, "100", false}, {"262144", "513", true},
    };
    for (const Alignment& c : cases) {
        Attributes arrayAttributes;
        // A std::string must not be built from a null pointer, so the test is needed as well as
        // being the way to leave the attribute out.
        if (c.alignment != nullptr)
            arrayAttributes["ATTR_NAME_ALIGNMENT_SIZE"] = c.alignment;
        Attributes driveAttributes;
        if (c.offset != nullptr)
            driveAttributes["ATTR_NAME_DATA_OFFSET"] = c.offset;
        // The array hands itself out as a parent from below a controller.
        const auto controller = deviceOf("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", {});
        const auto array = deviceOf("ATTR_VALUE_TYPE_ARRAY", arrayAttributes);
        const auto drive = deviceOf("ATTR_VALUE_TYPE_LOGICAL_DRIVE", driveAttributes);
        // Joined from the top down, so the array already has its controller when the drive looks
        // for its parent. The alignment is read from the array and the offset from the drive.
        controller->receive(array);
        array->receive(drive);
        // The whole result is compared, so an aligned drive has to give no message of any kind.
        const Status expected = c.misaligned ? Status{{LdMisaligned, W}} : Status{};
        // Streaming a null character pointer is not allowed, hence the dash for an attribute that
        // is absent.
        EXPECT_EQ(expected, statusOf(drive)) << (c.alignment ? c.alignment : "-") << " " << (c.offset ? c.offset : "-");
    }
}

TEST(LogicalDriveStatusMessages, ADriveWithoutAnArrayIsNotTestedForAlignment)
{
    // Both values sit on the drive itself, and 100 is no multiple of the 512 blocks in 262144. A
    // presenter that read the drive's own alignment would report it, so the empty result shows
    // that only the array's counts.
    EXPECT_EQ(Status{}, statusOf("ATTR_VALUE_TYPE_LOGICAL_DRIVE",
                                 {{"ATTR_NAME_DATA_OFFSET", "100"}, {"ATTR_NAME_ALIGNMENT_SIZE", "262144"}}));
}

} // namespace
