// Adapter types: from the adapter information's platform and OEM codes,
// and their model texts.
#pragma once

#include <cstdint>

typedef uint32_t FSA_ADAPTER_TYPE;

// The adapter type of the supplement-only adapters whose platform gives none.
constexpr FSA_ADAPTER_TYPE FSA_AT_SUPPLEMENT_ONLY = 22;

FSA_ADAPTER_TYPE TranslatePLATtoAT(uint32_t platform, uint32_t oemCode);
// The model text of an adapter type ("Unknown" for types without one).
const char* TranslateAdapterTypeToText(FSA_ADAPTER_TYPE type, uint32_t oemType);
class FsaByteReader;

// The adapter type and its model text from the adapter information and the
// supplement (null without one): a supplement turns type 0 into 22, and
// its non-empty model text (at most 19 bytes) stands for the table's text.
FSA_ADAPTER_TYPE FsaDeriveAdapterType(const FsaByteReader& adapter, const FsaByteReader* supplement, uint32_t oemType,
                                      char (&text)[21]);

// The OEM kind of the general information from the OEM code.
uint32_t FsaOemKindFromCode(uint32_t oemCode);
// The processor type of the general information from the processor codes.
uint32_t FsaProcessorTypeFromCodes(uint32_t processor, uint32_t subCode);
