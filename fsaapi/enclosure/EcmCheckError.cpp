#include "fsaapi/enclosure/EcmSendReceiveFib.h"
#include "fsaapi/enclosure/EcmStatuses.h"

namespace {

struct EnclosureStatusRow {
    uint32_t enclosureStatus;
    FSA_STATUS status;
};

constexpr EnclosureStatusRow EnclosureStatuses[] = {
    {16, FSA_STS_EM_BAD_SUBCOMMAND},
    {17, 263},
    {18, FSA_STS_EM_BAD_COMMAND},
    {19, 265},
    {20, 266},
    {22, 369},
    {23, 515},
};

} // namespace

FSA_STATUS ECM_CheckError(uint32_t enclosureStatus, int throwOnError)
{
    if (enclosureStatus == 0)
        return 0;
    FSA_STATUS mapped = FSA_STS_EM_FAILED;
    for (const EnclosureStatusRow& row : EnclosureStatuses)
        if (row.enclosureStatus == enclosureStatus)
            mapped = row.status;
    if (throwOnError != 0)
        FsaThrow(mapped);
    return mapped;
}
