/*
 * Turns each state-changing library call into one line of text in a shared script, so that a test
 * can compare what a command did as plain strings. The overrides format their arguments and pass
 * them to note, which records the line and hands back the scripted result. StateWorld::run builds
 * such a library for the entry, and runLineCases judges the exit code, recorded calls and printed
 * text of each table row.
 */
#include "tests/frontend/commands/StateCommandWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "frontend/entry/ProgramEntry.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace FrontendTest {

namespace {

// The address text, with the array number after a slash when one is set.
std::string where(const Addr& address)
{
    std::string text = addressText(address);
    // Array number 0 counts as set, so an address in array 0 ends in "/0" and an address without
    // an array has no slash at all.
    if (address.getArrayID() != Addr::Unset)
        text += "/" + std::to_string(address.getArrayID());
    return text;
}

} // namespace

// An empty collection gives an empty text, which leaves two blanks in a row or one at the end of
// the recorded line.
std::string addressesText(const AddrCollection& addresses)
{
    std::string text;
    for (size_t i = 0; i < addresses.getAddrCount(); ++i)
        text += (i == 0 ? "" : " ") + where(addresses.getAddr(i));
    return text;
}

// The call is recorded before its result is looked up, so a call scripted to fail still shows up
// in the list. With `down` true, downHardDrive on 0:0:0:5 without an array reads "downHardDrive
// 0:0:0:5 1".
Ret StateRecordingLibrary::note(const std::string& name, const std::string& arguments)
{
    calls_->calls.push_back(name + " " + arguments);
    return calls_->resultOf(name);
}

Ret StateRecordingLibrary::downHardDrive(const Addr& addrIN, bool down)
{
    return note("downHardDrive", where(addrIN) + (down ? " 1" : " 0"));
}

Ret StateRecordingLibrary::deleteHotSpare(const Addr& addrIN)
{
    return note("deleteHotSpare", where(addrIN));
}

Ret StateRecordingLibrary::deleteAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets)
{
    return note("deleteAssignedHotSpare", where(addrIN) + " " + addressesText(targets));
}

Ret StateRecordingLibrary::enableEraseDrive(const Addr& addrIN)
{
    return note("enableEraseDrive", where(addrIN));
}

Ret StateRecordingLibrary::setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState state)
{
    return note("setDeviceState", where(addrIN) + " " + std::to_string(state));
}

Ret StateRecordingLibrary::createGlobalHotSpare(const Addr& addrIN)
{
    return note("createGlobalHotSpare", where(addrIN));
}

Ret StateRecordingLibrary::createAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets,
                                                  EnumSpareType type)
{
    return note("createAssignedHotSpare",
                where(addrIN) + " " + addressesText(targets) + " " + std::to_string(static_cast<int>(type)));
}

Ret StateRecordingLibrary::setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState state,
                                                EnumLogicalDeviceFOCmd command, unsigned long value)
{
    return note("setLogicalDriveState", where(addrIN) + " " + std::to_string(static_cast<int>(state)) + " " +
                                            std::to_string(static_cast<int>(command)) + " " + std::to_string(value));
}

Ret StateRecordingLibrary::reenableLogicalDrive(const Addr& addrIN)
{
    return note("reenableLogicalDrive", where(addrIN));
}

Ret StateRecordingLibrary::modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec)
{
    // Stored on every call, whatever the scripted result, so the specs stay in step with the
    // modifyLogicalDrive lines.
    specs_->push_back(spec);
    return note("modifyLogicalDrive", where(addrIN));
}

Ret StateRecordingLibrary::modifyArray(const Addr& addrIN, EnumModifyArrayType type, AddrCollection& drives,
                                       bool parity)
{
    return note("modifyArray", where(addrIN) + " " + std::to_string(static_cast<int>(type)) + " " +
                                   addressesText(drives) + (parity ? " 1" : " 0"));
}

Ret StateRecordingLibrary::moveLogicalDriveToArray(const Addr& addrIN, AddrCollection& drives)
{
    return note("moveLogicalDriveToArray", where(addrIN) + " " + addressesText(drives));
}

std::vector<std::string> commandLine(const char* command, std::initializer_list<const char*> rest)
{
    std::vector<std::string> all{"veldran", command};
    all.insert(all.end(), rest.begin(), rest.end());
    all.push_back("noprompt");
    return all;
}

// Every row gets a fresh StateWorld, so calls of one row can't be counted in the next.
void runLineCases(const std::vector<LineCase>& cases)
{
    for (const LineCase& c : cases) {
        StateWorld world;
        RunResult run = world.run(c.words, c.tree);
        std::string words;
        for (const std::string& w : c.words)
            words += w + " ";
        SCOPED_TRACE(words);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        std::vector<std::string> changes;
        for (const std::string& call : world.script->calls)
            if (call.compare(0, 8, "getTasks") != 0)
                changes.push_back(call);
        if (*c.call == '\0') {
            EXPECT_TRUE(changes.empty()) << changes.front();
        } else {
            // A wrong count leaves the function here, which protects front() on an empty list but
            // also skips the remaining rows.
            ASSERT_EQ(changes.size(), 1u);
            // Only the start is compared: a row may give just the call's name, but an expected
            // text ending in "1" also accepts "10".
            EXPECT_EQ(changes.front().compare(0, std::string(c.call).size(), c.call), 0) << changes.front();
        }
        if (*c.printed != '\0') {
            EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
        }
    }
}

RunResult StateWorld::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    // The lambda holds its own shared pointers, and the recorded calls and specs stay readable
    // through the world after the library object is gone.
    std::shared_ptr<CallScript> recorder = script;
    std::shared_ptr<std::vector<LogicalDriveSpec>> handed = specs;
    return runEntry(words, [builder, recorder, handed]() {
        return std::unique_ptr<NexlorPlugin>(new StateRecordingLibrary(builder, recorder, handed));
    });
}

} // namespace FrontendTest
