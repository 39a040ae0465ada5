// The layouts of the generic command payloads, the pass-through and flash
// transfer buffers, the lock and message buffers, and one segment of the
// deferred drive-firmware package, each table with its size and a by-name
// accessor for the readers that take single members. The package's own
// records have a header of their own, FendrelLayout.h, that its builder
// reads. PayloadAndTransferLayouts.cpp registers them all for decoding
// whole buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace NoPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"EMPTY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NoPayloadLayout

namespace DummyPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"EMPTY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DummyPayloadLayout

namespace CharPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"sDatax", 0, 512, "char []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CharPayloadLayout

namespace ClpPassThroughBufferLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bCommand", 0, 256, "BYTE []"},
    {"bResponse", 256, 4096, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 4352;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ClpPassThroughBufferLayout

namespace ReadWriteBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ReadWriteBufferLayout

namespace LockManagementBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"dwLock", 0, 4, "DWORD"}};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LockManagementBufferLayout

namespace CollectBufferPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 16384, "BYTE []"}};
inline constexpr std::size_t RecordSize = 16384;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CollectBufferPayloadLayout

namespace NvramPassThroughPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 256, "BYTE []"}};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NvramPassThroughPayloadLayout

namespace FlashFbwcPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 49152, "BYTE []"}};
inline constexpr std::size_t RecordSize = 49152;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FlashFbwcPayloadLayout

namespace FendrelDdffChunkLayout {
inline constexpr StructureLayout::Member Members[] = {{"DDFFChunk", 0, 32768, "BYTE []"}};
inline constexpr std::size_t RecordSize = 32768;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FendrelDdffChunkLayout

namespace FlashDriveTovlerPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 32768, "BYTE []"}};
inline constexpr std::size_t RecordSize = 32768;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FlashDriveTovlerPayloadLayout

namespace MessageLayout {
inline constexpr StructureLayout::Member Members[] = {{"pMessage", 0, 256, "BYTE []"}};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MessageLayout

} // namespace StructureLayouts
