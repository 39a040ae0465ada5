// Decoding of the adapter's event records into the API's events.
//
// An adapter describes each event in an AifEventNotify record (in an AIF it
// begins at FIB offset 40; the NVRAM event log stores the same records). The
// decoders turn it into an event code, the 320-byte details and the event's
// group. They read the record only through the bounds-checked byte reader:
// a record shorter than a field the event type needs throws FSA_STS_FAILURE
// and leaves the caller's outputs untouched. Statuses thrown by the adapter
// queries made while decoding (unique identifiers, the logical-drive count)
// pass on to the caller.
#pragma once

#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// The most an AIF of 512 bytes carries of an event record (from offset 40).
constexpr size_t AIF_EVENT_NOTIFY_SIZE = 512 - 40;
// Offsets within the event record.
constexpr size_t AIF_EVENT_TYPE_OFFSET = 0;
constexpr size_t AIF_EVENT_GROUP_OBJECT_OFFSET = 124;
constexpr size_t AIF_EVENT_GROUP_KIND_OFFSET = 132;
// The expanded record of firmware type 23 begins at this record offset.
constexpr size_t AIF_EXPANDED_EVENT_OFFSET = 4;

// Decodes the `recordSize` bytes of an event record. Returns true when the
// event is accepted, false when it is rejected (a fail-over change of a
// logical-drive number above the adapter's highest one); a rejected record
// gives FSA_EM_FAILOVER_CHANGE with zero details and group kind 0.
// `secondContext` is optional: when given, its adapter serial, unique
// identifier cache and device addressing are used instead of `context`'s.
bool ParseAifEventNotifyFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* secondContext, const void* record,
                            size_t recordSize, uint32_t* eventCode, FSA_EVENT_DETAILS* details,
                            tag_FSA_EVENT_GROUP_INFO* group);

// Decodes the expanded record of `recordSize` bytes into `info`, zeroed
// first. Throws FSA_STS_FAILURE, leaving `info` untouched, for a record
// shorter than its code needs.
void ParseAifExpandedEventNotifyFib(FSAAPI_CONTEXT* context, uint32_t adapterSerial, const void* record,
                                    size_t recordSize, FSA_EXPANDED_EVENT_INFO* info);

// The address of logical drive `number` of `context`'s adapter: the number,
// the unique identifier from the context's cache (asked from the adapter
// when the cache has none or 0) and the adapter serial. Nothing without an
// address or a context.
void PopulateContainerContents(tag_FSA_CONTAINER* address, FSAAPI_CONTEXT* context, uint32_t number);

// The SCSI address {bus, target, lun, ..., adapterSerial}, the rest zero.
void PopulateScsiContents(FSA_SCSI_DEVICE* device, uint32_t adapterSerial, uint32_t bus, uint32_t target,
                          uint32_t lun);
