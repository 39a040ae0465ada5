// Target flash image packages for the tests: header, directory and
// images laid out as the reader expects, sealed with a byte sum that the
// package's own checksum field takes part in.
#pragma once

#include "RaidLib/commands/TfiReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TfiTest {

struct ImageSpec {
    uint32_t type;
    uint32_t rule;
    std::vector<unsigned char> bytes;
};

// Lays out a package: header, directory and images, with its byte sum.
class PackageBuilder {
public:
    std::vector<ImageSpec> images;
    uint32_t totalChunks = 0;
    std::string vendorID = "VENDOR01";
    std::string deviceID = "DEVICE-123456789";
    std::string deviceVersion = "0102";
    std::string minimumVersion = "0100";

    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> package(TfiReader::HeaderSize, 0);
        std::memcpy(package.data(), TfiReader::Signature, TfiReader::SignatureCompared);
        put(package, 72, 7);            // build
        put(package, 92, totalChunks);
        put(package, 96, 3);            // header revision
        std::memcpy(&package[100], vendorID.data(), std::min<size_t>(vendorID.size(), 8));
        std::memcpy(&package[108], deviceID.data(), std::min<size_t>(deviceID.size(), 16));
        std::memcpy(&package[124], deviceVersion.data(), std::min<size_t>(deviceVersion.size(), 8));
        std::memcpy(&package[132], minimumVersion.data(),
                    std::min<size_t>(minimumVersion.size(), 8));
        put(package, 268, 2);           // directory revision
        put(package, 272, static_cast<uint32_t>(images.size()));
        uint32_t offset = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            const size_t entry = 404 + 184 * i;
            put(package, entry, 10 + static_cast<uint32_t>(i));
            put(package, entry + 4, images[i].type);
            put(package, entry + 8, offset);
            put(package, entry + 12, static_cast<uint32_t>(images[i].bytes.size()));
            put(package, entry + 52, images[i].rule);
            package.insert(package.end(), images[i].bytes.begin(), images[i].bytes.end());
            offset += static_cast<uint32_t>(images[i].bytes.size());
        }
        put(package, 84, static_cast<uint32_t>(package.size()));
        seal(package);
        return package;
    }

    // Stores a checksum that equals the byte sum of the whole package, its
    // own bytes included, choosing the antidote so that one exists.
    static void seal(std::vector<unsigned char>& package)
    {
        for (uint32_t antidote = 0;; ++antidote) {
            put(package, 76, 0);
            put(package, 80, antidote);
            uint32_t sum = 0;
            for (unsigned char byte : package)
                sum = (sum + byte) & 0xffff;
            for (uint32_t own = 0; own <= 510; ++own) {
                const uint32_t checksum = (sum + own) & 0xffff;
                if ((checksum & 0xff) + (checksum >> 8) == own) {
                    put(package, 76, checksum);
                    return;
                }
            }
        }
    }

    static uint32_t field(const unsigned char* at, size_t offset)
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | at[offset + i];
        return value;
    }

    static void put(std::vector<unsigned char>& at, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
};

}  // namespace TfiTest
