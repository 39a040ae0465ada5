// Report archives for the saved-report tests, written by python3's
// zipfile: members with chosen bytes, a member's declared size set by hand
// in the central directory, and a member rewritten with other bytes.
// Checksum lines are made here with zlib's own Adler-32. And JSON texts
// read back by python3's json module.
#pragma once

#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace SavedReportTest {

struct Member {
    std::string name;
    std::string bytes;
    // The uncompressed size the central directory declares; 0: the real one.
    unsigned long declared = 0;
};

// Writes archives, each a path followed by (name, file, declared size)
// triples, separated by "--"; a declared size other than 0 replaces the
// one in the member's central directory entry. `rewrite` mode replaces one
// member's bytes.
constexpr const char* kArchiveScript = R"PY(
import struct, sys, zipfile
if sys.argv[1] == "rewrite":
    path, name, source = sys.argv[2:5]
    with zipfile.ZipFile(path) as old:
        members = [(info.filename, old.read(info.filename)) for info in old.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as new:
        for member, data in members:
            new.writestr(member, open(source, "rb").read() if member == name else data)
    sys.exit(0)
def write(path, rest):
    triples = [rest[i:i + 3] for i in range(0, len(rest), 3)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, source, declared in triples:
            archive.writestr(name, open(source, "rb").read())
    data = bytearray(open(path, "rb").read())
    for name, source, declared in triples:
        if declared == "0":
            continue
        at = data.find(b"PK\x01\x02")
        while at >= 0:
            length = struct.unpack_from("<H", data, at + 28)[0]
            if bytes(data[at + 46:at + 46 + length]) == name.encode("latin-1"):
                struct.pack_into("<I", data, at + 24, int(declared))
            at = data.find(b"PK\x01\x02", at + 4)
    open(path, "wb").write(bytes(data))
# Archives separated by "--": a path, then its triples.
arguments = sys.argv[1:]
while arguments:
    end = arguments.index("--") if "--" in arguments else len(arguments)
    write(arguments[0], arguments[1:end])
    arguments = arguments[end + 1:]
)PY";

inline std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

inline bool runScript(const TestSupport::ScratchDir& scratch, const std::string& arguments)
{
    const std::string script = scratch.write("make_archive.py", kArchiveScript);
    return std::system(("python3 " + shellQuoted(script) + " " + arguments).c_str()) == 0;
}

// Archives in the scratch folder, each a file name and its members in
// order, written by one run of python3; their paths.
inline std::vector<std::string> makeArchives(const TestSupport::ScratchDir& scratch,
                                             const std::vector<std::pair<std::string, std::vector<Member>>>& archives)
{
    std::string arguments;
    std::vector<std::string> paths;
    for (const auto& archive : archives) {
        if (!paths.empty())
            arguments += " --";
        paths.push_back(scratch.path(archive.first));
        arguments += " " + shellQuoted(paths.back());
        for (std::size_t i = 0; i < archive.second.size(); ++i) {
            const Member& member = archive.second[i];
            const std::string source =
                scratch.write("member." + std::to_string(paths.size()) + "." + std::to_string(i), member.bytes);
            arguments += " " + shellQuoted(member.name) + " " + shellQuoted(source) + " " + std::to_string(member.declared);
        }
    }
    EXPECT_TRUE(runScript(scratch, arguments));
    return paths;
}

inline std::string makeArchive(const TestSupport::ScratchDir& scratch, const std::string& file,
                               const std::vector<Member>& members)
{
    return makeArchives(scratch, {{file, members}}).front();
}

// Replaces the bytes of one member of the archive at `path`.
inline void rewriteMember(const TestSupport::ScratchDir& scratch, const std::string& path, const std::string& name,
                          const std::string& bytes)
{
    const std::string source = scratch.write("rewritten.member", bytes);
    EXPECT_TRUE(runScript(scratch, "rewrite " + shellQuoted(path) + " " + shellQuoted(name) + " " + shellQuoted(source)));
}

// name ":" length ":" Adler-32, in upper-case digits, without a terminator.
inline std::string checksumEntry(const std::string& name, const std::string& bytes)
{
    const uLong adler = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                static_cast<uInt>(bytes.size()));
    char fields[32];
    std::snprintf(fields, sizeof fields, ":%08X:%08X", static_cast<unsigned>(bytes.size()),
                  static_cast<unsigned>(adler));
    return name + fields;
}

// What python3 writes after reading `json` with its json module: `body`
// runs with `data` holding the document and `out` a text file to write.
// "python3 failed" when the document is not JSON.
inline std::string readByPython(const std::string& json, const std::string& body)
{
    TestSupport::ScratchDir scratch;
    const std::string document = scratch.write("document.json", json);
    const std::string script = scratch.write(
        "read.py", "import json, sys\ndata = json.load(open(sys.argv[1], encoding=\"utf-8\"))\n"
                   "out = open(sys.argv[2], \"w\", encoding=\"ascii\")\n" + body);
    const std::string written = scratch.path("read.txt");
    if (std::system(("python3 " + shellQuoted(script) + " " + shellQuoted(document) + " " + shellQuoted(written)).c_str()) != 0)
        return "python3 failed";
    std::ifstream in(written, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace SavedReportTest
