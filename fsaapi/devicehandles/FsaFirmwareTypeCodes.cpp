#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"

uint32_t TranslateFwBusTypeToFsaChannel(uint32_t code) { return code >= 1 && code <= 13 ? code : 0; }

uint32_t TranslateFwDevTypeToFsaDevType(uint32_t code)
{
    if (code == 1)
        return 0;
    return code >= 2 && code <= 4 ? code : 1;
}
