// The rules by which the answers of the adapter-information requests fill
// the general-information record. Each takes the answer payload through
// the bounds-checked reader.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/base/fib/FsaBytes.h"

// Answer sizes read by the rules.
constexpr uint32_t FSA_ADAPTER_INFO_SIZE = 88;
constexpr uint32_t FSA_SUPPLEMENT_INFO_SIZE = 200;
constexpr uint32_t FSA_DYN_PROPS_SIZE = 480;
constexpr uint32_t FSA_MORPH_MASK_DEFAULT = 0xF0F9B;
constexpr uint32_t FSA_MAX_LOGICAL_DRIVE_MEMBERS = 128;

// Revisions, battery, option word (bit 18 cleared without 64-bit block
// addresses), the FIB sizes by bit 15, processor, memory and cluster words.
void FsaApplyAdapterInfo(FSA_GENERAL_INFO2& info, const FsaByteReader& adapter, bool os64BitLba);
// adapterType and adapterTypeText from the adapter information and the
// supplement (null without one).
void FsaApplyAdapterType(FSA_GENERAL_INFO2& info, const FsaByteReader& adapter, const FsaByteReader* supplement,
                         uint32_t oemType);
// The supplement's fields by its version; without one the fields stay 0
// and the physical slot 65535.
void FsaApplySupplementInfo(FSA_GENERAL_INFO2& info, const FsaByteReader* supplement);
// The supplement's option words, migration mask and performance modes (the
// words a refresh takes again).
void FsaApplySupplementOptions(FSA_GENERAL_INFO2& info, const FsaByteReader& supplement);
// AdapterEnvironmentInfo: the three heat-sensor words.
void FsaApplyEnvironmentInfo(FSA_GENERAL_INFO2& info, const FsaByteReader& environment);
// FIB 916: the power-backup fields.
void FsaApplyPowerBackup(FSA_GENERAL_INFO2& info, const FsaByteReader& backup);

// The RAID limits from the container options (288 bytes) and, with
// fsaSupportedOptions2 bit 4, the extended options (216 bytes; null when
// not read). The record is only changed when the limits are sound:
// false (and nothing changed) when they give more than 128 members.
bool FsaApplyRaidLimits(FSA_GENERAL_INFO2& info, const FsaByteReader& options, const FsaByteReader* extended);
// The logical-drive counts; false (and nothing changed) for a count of 0,
// a count over 256 (unless the third count is the limit), or a third count over 255 where the controller mode
// makes it the limit.
bool FsaApplyContainerCount(FSA_GENERAL_INFO2& info, uint32_t count, uint32_t accessible, uint32_t third,
                            const unsigned char* buffer, uint32_t bufferSize);

// The properties record as kept: word 44 re-encoded on arrival.
void FsaReencodeDynamicProperties(unsigned char (&properties)[FSA_DYN_PROPS_SIZE]);
// The record fields derived from the dynamic properties, by presence bit.
void FsaApplyDynamicProperties(FSA_GENERAL_INFO2& info, const FsaByteReader& properties, bool driverSupportsJbod);
