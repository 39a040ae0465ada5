// What the configuration-data read makes of a drive's configuration area:
// whether its first chunk looks like one (byte 8 the first character of
// "ZKSA_RIS", or byte 1 that of "PELMAR" or "TALVERN"), the signature it
// carries, the controller creation ID at byte 4192, and the two places
// that change on every write of the area (byte 0 and the last two bytes),
// cleared so that equal areas compare equal. Every byte is read through the
// bounds-checked reader: an area too short for a field has none.
#pragma once

#include <cstddef>
#include <string>

namespace ConfigurationArea {

constexpr std::size_t CreationIdOffset = 4192;
constexpr std::size_t CreationIdLength = 16;

// The first-character test of the first chunk read (`size` bytes).
bool looksLikeArea(const unsigned char* bytes, std::size_t size);
// Byte 0 and the last two bytes set to 0, as far as the area has them.
void clearChangingBytes(std::string& area);
// "ZKSA_RIS" (bytes 8 to 15), else "PELMAR" (bytes 1 to 6), else "TALVERN"
// (bytes 1 to 7); empty when none matches.
std::string signatureOf(const std::string& area);
// The 16 bytes at 4192, zero bytes included; false for a shorter area.
bool creationIdOf(const std::string& area, std::string& id);

} // namespace ConfigurationArea
