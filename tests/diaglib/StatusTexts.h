// The status message texts as a person reads them in the report, for the
// tests of the status messages.
#pragma once

#include <string>

namespace StatusText {

// Like the other texts here, this is a namespace-scope std::string built at start-up, and inline
// gives all translation units one shared object. Initializers of globals in other files must not
// read it, as it may not be built yet. Two spaces stand before "Most", and an exact comparison
// needs both.
inline const std::string LdRapidParityInProgress =
    "Logical drive state: Offline rapid parity initialization is currently in progress on this logical drive. The logical drive will not be available to the operating system until the initialization process completes.  Most operations on the logical drive will not be available while the initialization process is in progress.";
// Not the in-progress text with one word changed: it leaves out "rapid", has a single space before
// "Most" and ends with "queued or in progress".
inline const std::string LdRapidParityQueued =
    "Logical drive state: Queued for offline parity initialization. The logical drive will not be available to the operating system until the initialization process completes. Most operations on the logical drive will not be available while the initialization is queued or in progress.";
// The background form promises better performance later and, unlike the offline pair above, says
// nothing about the drive being unavailable.
inline const std::string LdBackgroundParityInProgress =
    "Logical drive state: Background parity initialization is currently in progress on this logical drive.  When background parity initialization completes, the performance of the logical drive will improve.";
// Adds to the in-progress text that initialization waits for I/O on the drive. Both sentence
// breaks after the first sentence have two spaces.
inline const std::string LdBackgroundParityQueued =
    "Logical drive state: Background parity initialization is currently queued on this logical drive.  Background parity initialization will start when I/O is performed on the drive.  When background parity initialization completes, the performance of the logical drive will improve.";
inline const std::string LdScsiIdConflict =
    "Logical drive state: The logical drive is disabled from a SCSI ID conflict.";
// Speaks of a physical drive's connection but carries the logical drive prefix, so the prefix
// tells which device the message is attached to, not which one needs attention.
inline const std::string LdImproperlyConnected =
    "Logical drive state: A physical drive is improperly connected. To correct this problem, check the data and power connections to the physical drive.";
inline const std::string LdExpanding =
    "Logical drive state: The current array controller is performing capacity expansion, extension, or migration on this logical drive.";
// States that the data is lost, which sets it apart from the offline and disabled texts around it.
// Two spaces precede "All".
inline const std::string LdFailed =
    "Logical drive state: This logical drive has failed and cannot be used.  All data on this logical drive has been lost.";
// Says only that the drive is offline; unlike the failed text it makes no statement about its
// data.
inline const std::string LdEncryptionOff =
    "Logical drive state: This logical drive is offline. Encryption is turned off for the encrypted volume.";
// Denies host access yet still allows deletion or reconfiguration, at the price of the data.
inline const std::string LdUnsupported =
    "Logical drive state: This logical drive is unsupported on this controller. Host access to this volume is denied. Volume may still be deleted/reconfigured with data loss.";
// The finished state; the next text is the ongoing one. Neither contains the other, so a substring
// search can tell them apart.
inline const std::string LdOverheated =
    "Logical drive state: A hardware device has overheated.";
inline const std::string LdOverheating =
    "Logical drive state: A hardware device is overheating.";
// The drive still works here, with less performance and less protection, so the text must stay
// distinct from the failed one.
inline const std::string LdInterimRecovery =
    "Logical drive state: The current array controller has a bad or missing drive. This logical drive is operating in interim recovery mode with reduced performance and a further physical drive failure may result in data loss depending on the fault tolerance.";
inline const std::string LdNotConfigured =
    "Logical drive state: The logical drive is not configured.";
// Differs from the text above in cause: that one has no configuration, this one is merely not
// ready.
inline const std::string LdNotYetAvailable =
    "Logical drive state: The logical drive is not yet available.";
inline const std::string LdEjected =
    "Logical drive state: The logical drive is offline from being ejected.";
// The sentence after the prefix is the same as in LdEraseOther. Only the prefix separates the two,
// so a test that searches for the sentence alone would accept either.
inline const std::string LdEraseInProgress =
    "Logical drive state: The logical drive is offline from having an erase in progress.";
// Ends with a full stop, while the queued texts for expansion and rebuild do not.
inline const std::string LdQueuedForErase =
    "Logical drive state: The logical drive is queued for erase.";
// Carries the erase prefix that the physical drive erase texts use, in place of "Logical drive
// state:".
inline const std::string LdEraseOther =
    "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.";
inline const std::string LdQueuedForExpansion =
    "Logical drive state: The logial drive is queued for expansion";
// No full stop at the end; an exact comparison fails if one is added.
inline const std::string LdQueuedForRebuild =
    "Logical drive state: The logical drive is queued for rebuilding";
// Has neither the state prefix nor a full stop, unlike the queued text before it.
inline const std::string LdRebuilding =
    "The array controller is rebuilding this logical drive";
// Also without a prefix. It asks for two steps: the original drive goes back, then the failed one
// is replaced.
inline const std::string LdWrongDriveReplaced =
    "A physical drive has been incorrectly replaced. Return the original drive to its slot and replace the drive that failed.";
// This is LdStripeLockUpPlain with the state prefix in front. A substring search for the plain
// text therefore succeeds on this one too; only a comparison of the whole string separates them.
inline const std::string LdStripeLockUp =
    "Logical drive state: This logical drive has a high physical drive count as well as a high strip size value such that a controller lock up could occur. It is recommended that the stripe size be migrated to a lower value.";
// The physical drive has the same sentence with "physical" for "logical", so the one word decides
// which device is meant.
inline const std::string LdPathFailure =
    "Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path.";
// The same two sentences as LdStripeLockUp, without the prefix. A change to the wording has to be
// made in both.
inline const std::string LdStripeLockUpPlain =
    "This logical drive has a high physical drive count as well as a high strip size value such that a controller lock up could occur. It is recommended that the stripe size be migrated to a lower value.";
inline const std::string LdHidden =
    "This logical drive is hidden and not accessible from the operating system.";
// About a single backup drive; ArrayBackupOrphan is the message for a whole backup array without
// its primary.
inline const std::string LdOrphan =
    "This logical drive is a backup drive whose primary drive cannot be matched. This may happen after settings are changed on the primary drive.";
// Describes one logical drive and names the remedy. ArrayUnaligned reports the same condition for
// the array as a whole, without a remedy.
inline const std::string LdMisaligned =
    "Logical drive state: This logical drive is not aligned to the array's optimal physical drive block size. Performance of this logical drive will be degraded until it is re-aligned using the Zorvik Halvek Administrator.";
// The bare sentence, with no state prefix, unlike the predictive failure text that follows.
inline const std::string PdFailed =
    "The physical drive has failed.";
// The physical prefix capitalizes "Drive State", whereas the logical one is written "drive state".
// A case-sensitive search with one spelling misses the other.
inline const std::string PdPredictiveFailure =
    "Physical Drive State: Predictive failure. This physical drive is predicted to fail soon.";
inline const std::string PdRebuilding =
    "Physical Drive State: The data on the physical drive is being rebuilt.";
// The text gives the controller's firmware version as the limit and does not mention a size.
// Without the firmware it would read much like PdNotSupported.
inline const std::string PdSizeNotValid =
    "Physical Drive State: This drive is not supported for configuration by this version of controller firmware.";
// One of two texts for a running erase. This one says "currently being erased", PdEraseInProgress
// says "from having an erase in progress", and they are not interchangeable.
inline const std::string PdErasing =
    "Drive Offline due to Erase Operation: The physical drive is offline and currently being erased.";
inline const std::string PdQueuedForErase =
    "Drive Offline due to Erase Operation: The physical drive is currently queued for erase.";
// Completed, aborted and failed share their opening and the closing advice about re-enabling the
// drive. Only the words on how the process ended differ, so a check must include those words.
inline const std::string PdEraseCompleted =
    "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has completed. The drive may now be brought online through the re-enable erased drive command in TBX.";
inline const std::string PdEraseAborted =
    "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been aborted. The drive may now be brought online through the re-enable erased drive command in TBX.";
// Worded "has been failed", in step with "has been aborted" but not with "has completed".
inline const std::string PdEraseFailed =
    "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been failed. The drive may now be brought online through the re-enable erased drive command in TBX.";
// Matches LdEraseOther except for "physical" in place of "logical".
inline const std::string PdEraseInProgress =
    "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in progress.";
// The ending "not supported for configuration and should be disconnected from this controller."
// also closes the single-ported, smaller, unrecognizable and general not-supported texts. The
// reason before it is what identifies the message.
inline const std::string PdSataNotSupported =
    "Physical Drive State: SATA drives are not supported for configuration and should be disconnected from this controller.";
inline const std::string PdSinglePortedNotSupported =
    "Physical Drive State: Single-ported drives are not supported for configuration and should be disconnected from this controller.";
// Names the reason by comparison with the drive being replaced, so it describes a replacement. Two
// spaces precede "It".
inline const std::string PdSmallerNotSupported =
    "Physical Drive State: This drive is smaller in size than the drive it is replacing.  It is not supported for configuration and should be disconnected from this controller.";
inline const std::string PdUnrecognized =
    "Physical Drive State: This drive is unrecognizable. It is not supported for configuration and should be disconnected from this controller.";
// Breaks the pattern of its neighbours: "cannot be used for configuration" stands where they have
// "not supported for configuration".
inline const std::string PdUnsupportedConfigurationData =
    "Physical Drive State: This drive contains unsupported configuration data. It cannot be used for configuration and should be disconnected from this controller.";
// The general form, which gives no reason for the drive being unsupported.
inline const std::string PdNotSupported =
    "Physical Drive State: This drive is not supported for configuration and should be disconnected from this controller.";
inline const std::string PdPathFailure =
    "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.";
// Warns about data on the disabled logical drives, so the loss it describes follows from a later
// configuration command and has not happened yet.
inline const std::string PdUnsupportedMember =
    "This physical drive is part of a logical drive that is not supported by the current configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical drive(s).";
// The end of the wear scale: the limit is reached, where the next five texts say how much is left.
inline const std::string PdWearOut =
    "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.";
// Joins a percentage and a day estimate. It says "5% of usage remaining", while PdFivePercent says
// "5% usage remaining", so the shorter text is not a substring of this one.
inline const std::string PdDaysAndFivePercent =
    "SSD has less than 5% of usage remaining before wearout. It has less than an estimated 56 days before it reaches the maximum usage limit and should be replaced as soon as possible.";
// The same as the text above with 2 for 5; the 56 days do not change with the percentage.
inline const std::string PdDaysAndTwoPercent =
    "SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days before it reaches the maximum usage limit and should be replaced as soon as possible.";
// Days without a percentage. Only this form says "for writes (wearout)" after the limit, so it
// cannot be found inside the two combined texts.
inline const std::string PdDays =
    "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes (wearout) and should be replaced as soon as possible.";
inline const std::string PdFivePercent =
    "SSD has less than 5% usage remaining before wearout.";
// The two percentage-only texts give no day estimate and no advice to replace the drive.
inline const std::string PdTwoPercent =
    "SSD has less than 2% usage remaining before wearout.";
// Reports that wear cannot be read, which is neither a good nor a bad wear result.
inline const std::string PdLogFull =
    "The Wendle Wear Gauge log is full. Wear Gauge parameters are not available.";
// Covers a failure in at least one test without saying which; the next two texts name the test.
// All three begin with the same words up to "The device failed".
inline const std::string PdAuthenticationFailed =
    "Drive authentication failed. The device failed at least one test and cannot be authenticated as a genuine Zorvik device. I/O operations to the device will not be affected, but the Brisnel controller will not control the LEDs to this device.";
inline const std::string PdAuthenticationFirstTest =
    "Drive authentication failed. The device failed the first test and cannot be authenticated as a genuine Zorvik device. I/O operations to the device will not be affected, but the Brisnel controller will not control the LEDs to this device.";
// Besides naming the second test, this text has no comma before "but", which the other two do
// have.
inline const std::string PdAuthenticationSecondTest =
    "Drive authentication failed. The device failed the second test and cannot be authenticated as a genuine Zorvik device. I/O operations to the device will not be affected but the Brisnel controller will not control the LEDs to this device.";
// A communication error leaves the question open: "may not be an authentic" carrier.
// PdCarrierFailed states outright that it is not.
inline const std::string PdCarrierNoCommunication =
    "Authentication on this drive carrier failed due to a communication error. This may not be an authentic Zorvik carrier. I/O operations to the device will not be affected, but the Brisnel controller will not control the LEDs to this device.";
inline const std::string PdCarrierFailed =
    "Device carrier authentication failed. This is not an authentic Zorvik carrier. I/O operations to the device will not be affected, but the Brisnel controller will not control the LEDs to this device.";
// The backslashes only escape the quotes in the source; the string itself holds plain quotation
// marks.
inline const std::string PdMaskedForConfiguration =
    "The drive contains Brisnel or Ostquin configuration data and has been disabled in order to protect the configuration data. Please run the \"Clear configuration data\" command on the drive to re-enable it.";
// The four key texts differ in how far the key got. Here it was obtained but had the wrong value,
// so the stored parameters stayed encrypted.
inline const std::string PdBadDriveKey =
    "The Drive Key received from RMGP or found in CSP NVRAM was the wrong value and did not decrypt the encryption-related parameters stored in the controller for this drive.";
// Here the received key itself could not be decrypted, one stage before its value could be tried
// on the parameters.
inline const std::string PdUndecryptableKey =
    "The Drive Key received from RMGP could not be decrypted using the Drive Key that corresponds to this drive.";
// The key manager has no such key. The next text covers connection trouble, where it is unknown
// whether the key exists.
inline const std::string PdKeyNotFound =
    "The Drive Key was not found on the remote key manager for this drive.";
inline const std::string PdKeyNotRetrieved =
    "The Drive Key was not retrieved from the remote key manager due to connection issues for for this drive.";
// No full stop at the end, unlike the initializing text below.
inline const std::string ArrayFailed =
    "Array Status: The array has failed";
// One message for four erase states, on logical or physical drives, with no "Array Status:" prefix
// and no full stop.
inline const std::string ArrayErasing =
    "The array currently has a drive erase operation queued, running, stopped or completed on a logical or physical drive";
inline const std::string ArrayInitializing =
    "Array Status: The array contains one logical drive that is undergoing offline rapid parity initialization. Some operations on this array will be unavailable until the rapid parity initialization process completes.";
// The comparison is with the smallest data drive, so a spare smaller than some larger member does
// not fit this text.
inline const std::string ArraySpareTooSmall =
    "Array Status: The array has a spare drive assigned which is smaller than the smallest data drive in the array. Some operations in the array will not be available.";
// Harmless to existing drives by its own words; it limits later operations only. Two spaces stand
// before "Run".
inline const std::string ArrayGaps =
    "Array Status: The array contains at least one free space fragment before or between logical drives. This condition does not affect the reliability or performance of existing logical drives. However, some array and logical drive operations will be unavailable until the space is consolidate and reclaimed.  Run the Consolidate Array Free Space operation.";
// Names no drive, array or enclosure, and has no full stop. The other path failure texts share the
// prefix, so the prefix alone does not identify this one.
inline const std::string PathFailure =
    "Redundant Path Failure: Multi-domain path failure";
// Ends without a full stop, while the otherwise parallel ArrayBackup has one.
inline const std::string ArrayPrimary =
    "Array Status: This is the primary array in a split mirror backup set. Some operations on this array are not allowed";
inline const std::string ArrayBackup =
    "Array Status: This is a split mirror backup array. Some operations on this array are not allowed.";
// Begins like ArrayBackup up to "backup array"; the missing primary then replaces the note about
// operations that are not allowed.
inline const std::string ArrayBackupOrphan =
    "Array Status: This is a split mirror backup array with a missing primary array. The array must be either activated or deleted.";
inline const std::string ArrayUnaligned =
    "Array Status: This array contains at least one logical drive which is not aligned to the optimal physical drive block size.";
// Two prefixes follow each other, the path failure one and then "Warning:", and both belong to the
// text.
inline const std::string EnclosureCabling =
    "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a recommened configuration.";
inline const std::string EnclosurePowerSupplies =
    "Warning: One or more redundant power supplies in this enclosure has failed or is not plugged in correctly.";
// The critical text has no "Warning:" in front and demands an immediate power-off; the high one
// below is only a warning.
inline const std::string EnclosureCriticalTemperature =
    "The enclosure is reporting a critical temperature status condition. Power off the enclosure immediately.";
inline const std::string EnclosureHighTemperature =
    "Warning: The enclosure is reporting a high temperature status.";
// Failed and degraded fans are separate messages, and both leave the number of fans open.
inline const std::string EnclosureFansFailed =
    "One or more fans have failed.";
inline const std::string EnclosureFansDegraded =
    "One or more fans is in a degraded state.";
// The module is absent here. CtlIncompatibleCacheModule is for one that is attached but does not
// fit, and asks for a replacement.
inline const std::string CtlNoCacheModule =
    "The controller is disabled because the cache module is not attached. Please re-attach the cache module to re-enable the controller.";
// Carries the "Controller State:" prefix, as CtlNoAccessId does; the remaining controller texts
// start directly with the sentence.
inline const std::string CtlNewerTools =
    "Controller State: A logical drive was configured with a newer version of the Array Configuration tools than is currently running. Please obtain a newer version of the Array Configuration tools to configure or diagnose this controller.";
inline const std::string CtlNoResponse =
    "The controller did not respond correctly to configuration commands. A hardware failure may have occurred.";
inline const std::string CtlNoAccessId =
    "Controller State: The HBA does not have an access ID. External SCSI array controllers that support SSP require HBAs to have an access ID.";
// Opens with the same sentence as CtlUnsupportedMode, so a match on the opening alone cannot tell
// which cause was reported.
inline const std::string CtlFirmwareUpgrade =
    "The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a known potential for data loss that can occur while executing a surface analysis scan. This controller cannot be configured until the firmware is upgraded to version 2.08 or later.";
inline const std::string CtlIncompatibleCacheModule =
    "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has been disabled. Replace the Cache Module to re-enable all storage.";
inline const std::string CtlNotPresent =
    "The controller is currently not present. The controller may have one or more IP addresses configured before it was removed.";
inline const std::string CtlUnsupportedMode =
    "The controller cannot be configured. The controller is operating in an unsupported mode.";
// The one redundancy text that does not open with this controller's own set-up, since it also
// covers both controllers being in standby.
inline const std::string RedNotInstalled =
    "A redundant pair of controllers has been detected but communication cannot be established with the active controller. Either the communication channel with the active controller has been lost or both redundant controllers are in standby states. To correct this problem, make sure that the data cables are properly connected or that controllers are firmly seated in the storage systems.";
inline const std::string RedModelMismatch =
    "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled since the standby controller is not of the same model. A redundant pair of controllers must consist of two controllers of the same type and use the same version of firmware. To correct this problem, use two controllers of the same model.";
// Ends with the same advice on cables and seating as RedDriveDisparity. RedNotInstalled has it
// without "the" before "controllers".
inline const std::string RedIclNotEstablished =
    "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled since communication cannot be established with the standby controller. To correct this problem, make sure that the data cables are properly connected or that the controllers are firmly seated in the storage systems.";
inline const std::string RedFirmwareMismatch =
    "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled since firmware versions are different on the two controllers. Upgrade the firmware on the controllers to ensure that both are using the same version.";
// Differs from RedCacheFailure only in "set up" against "setup", so one space decides whether an
// exact comparison matches.
inline const std::string RedCacheSizeMismatch =
    "This controller has been set up to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers. Make certain that both controllers are using cache modules with the same amount of cache memory installed.";
inline const std::string RedCacheFailure =
    "This controller has been setup to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers. Make certain that both controllers are using cache modules with the same amount of cache memory installed.";
// Here the shared drives are out of reach for one of the controllers; the link between the
// controllers is not mentioned.
inline const std::string RedDriveDisparity =
    "This controller has been set up to be a part of a redundant pair of controllers but redundancy is not enabled since either this controller or the backup controller cannot communicate with the shared set of drives. To correct this problem, make sure that the data cables are properly connected or that the controllers are firmly seated in the storage systems.";
inline const std::string RedInvalidDrive =
    "This controller has been setup to be part of a redundant pair of controllers but redundancy is not enabled because at least one physical drive is incapable of supporting this feature.";
// The only redundancy text that describes a passing state: redundancy comes back when the
// expansion, extension or migration ends.
inline const std::string RedExpansion =
    "Redundancy State: This controller has been setup to be part of a redundant pair of controllers but redundancy is temporarily disabled. Redundancy is temporarily disabled because capacity expansion, extension, or migration is in progress. Redundancy will be enabled when this process is complete.";
// Gives no cause and no remedy, and shares its prefix and opening with the expansion text.
inline const std::string RedUnknown =
    "Redundancy State: This controller has been setup to be part of a redundant pair of controllers but redundancy is disabled. Redundancy is disabled for an unknown reason.";

} // namespace StatusText
