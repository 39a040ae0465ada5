/*
 * Finds a table row by exact, case-sensitive record and member names; the first match wins.
 */
#include "operations/diagnostics/decoders/LogicalDriveDiagnosticMaps.h"

#include <cstring>

namespace LogicalDriveDiagnosticMaps {

const Instance* find(const char* structure, const char* bigPiece)
{
    // strcmp needs non-null strings; the table's bigPiece is never null.
    if (structure == nullptr || bigPiece == nullptr)
        return nullptr;
    for (const Instance& instance : Instances)
        if (std::strcmp(instance.structure, structure) == 0 && std::strcmp(instance.bigPiece, bigPiece) == 0)
            return &instance;
    return nullptr;
}

} // namespace LogicalDriveDiagnosticMaps
