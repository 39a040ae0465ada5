// The OS communication record of an open adapter: the descriptor of its
// device node, its short name, the "aif" mutex of its event channels and
// the SCSI host number the aacraid driver gave it.
#pragma once

#include "fsaapi/os/FaosMutex.h"

#include <string>

// The record owns the descriptor: it is closed with the record.
struct FAUX_COMM_CONTEXT {
    int fd = -1;
    std::string shortName; // lower case, for example aac0
    CMutexHandle* aifMutex = nullptr;
    int scsiHostNumber = -1;

    FAUX_COMM_CONTEXT();
    ~FAUX_COMM_CONTEXT();
    FAUX_COMM_CONTEXT(const FAUX_COMM_CONTEXT&) = delete;
    FAUX_COMM_CONTEXT& operator=(const FAUX_COMM_CONTEXT&) = delete;
};
