// The configuration-snapshot entry of a physical device, by its address.
#pragma once

#include "fsaapi/base/FsaTypes.h"

class FSAAPI_CONTEXT;
class FsaQorIoPhyDevInfo;

// The entry at `device` (`next` 0), or the one after it (`next` non-zero;
// the first for a null address); null when the snapshot has none.
const FsaQorIoPhyDevInfo* FsaSnapshotEntryOf(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int next);
