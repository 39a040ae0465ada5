// The records the simulated kernel and devices keep of what they were sent
// are packed (zeros at the end of a request are not stored, records are kept
// in blocks that never move): what a test reads back must be exactly what
// was sent, in order.
#include "platform/Kernel.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/kernel/ByteLog.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/scsi/ScsiTarget.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

namespace {

std::vector<unsigned char> bytesWith(std::size_t length, std::initializer_list<std::pair<std::size_t, unsigned char>> set)
{
    std::vector<unsigned char> bytes(length, 0);
    for (const auto& at : set)
        bytes[at.first] = at.second;
    return bytes;
}

TEST(SimRecords, KeptBytesComeBackWithTheirZerosAndLength)
{
    // Zeros at the end across word and stretch boundaries, none at all,
    // nothing but zeros, nothing; a record larger than any block.
    const std::vector<std::vector<unsigned char>> cases = {
        {},
        bytesWith(512, {}),
        bytesWith(512, {{0, 7}}),
        bytesWith(512, {{7, 1}}),
        bytesWith(512, {{8, 1}}),
        bytesWith(512, {{63, 2}}),
        bytesWith(512, {{64, 3}, {100, 4}}),
        bytesWith(512, {{447, 5}}),
        bytesWith(512, {{511, 6}}),
        bytesWith(13, {{0, 1}, {5, 0}, {12, 9}}),
        bytesWith(70, {{1, 1}, {69, 0}}),
        bytesWith(200000, {{3, 1}, {199990, 2}}),
    };
    Sim::ByteLog log(16);
    std::vector<Sim::ByteLog::Kept> kept;
    for (int round = 0; round < 50; ++round) // enough to fill many blocks
        for (const auto& bytes : cases)
            kept.push_back(log.keep(bytes.data(), bytes.size()));
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(Sim::ByteLog::bytesOf(kept[k]), cases[k % cases.size()]) << "record " << k;
    EXPECT_LT(kept[1].stored + kept[2].stored + kept[8].stored, 520u) << "zeros at the end are not stored";
}

TEST(SimRecords, APartOfAKeptRequestComesBackAsThoseBytes)
{
    // Parts before, across and after the last byte that is not zero, at
    // either end, empty and whole.
    const std::vector<unsigned char> bytes = bytesWith(512, {{0, 1}, {40, 2}, {99, 3}});
    Sim::ByteLog log(16);
    const Sim::ByteLog::Kept whole = log.keep(bytes.data(), bytes.size());
    const std::pair<std::size_t, std::size_t> parts[] = {{0, 512}, {0, 1}, {32, 40}, {64, 36}, {64, 448},
                                                         {99, 1},  {100, 412}, {511, 1}, {512, 0}, {40, 0}};
    for (const auto& [offset, length] : parts)
        EXPECT_EQ(Sim::ByteLog::bytesOf(Sim::ByteLog::within(whole, offset, length)),
                  std::vector<unsigned char>(bytes.begin() + offset, bytes.begin() + offset + length))
            << offset << "+" << length;
    EXPECT_THROW(Sim::ByteLog::within(whole, 500, 13), std::out_of_range);
    EXPECT_THROW(Sim::ByteLog::within(whole, 513, 0), std::out_of_range);
}

TEST(SimRecords, RecordsKeepTheirPlaceAndOrderAsTheLogGrows)
{
    Sim::RecordLog<std::string, 2, 8> log;
    std::vector<const std::string*> places;
    for (int i = 0; i < 100; ++i)
        places.push_back(&log.emplace_back(std::to_string(i)));
    ASSERT_EQ(log.size(), 100u);
    int next = 0;
    log.forEach([&](const std::string& record) {
        EXPECT_EQ(&record, places[next]);
        EXPECT_EQ(record, std::to_string(next));
        ++next;
    });
    EXPECT_EQ(next, 100);
    log.clear();
    EXPECT_TRUE(log.empty());
    log.emplace_back("again");
    log.forEach([](const std::string& record) { EXPECT_EQ(record, "again"); });
}

class Echo : public Sim::Device {
public:
    int ioctl(unsigned long, void*, int&) override { return 0; }
};

TEST(SimRecords, KernelCallsAreSpelledOutInOrder)
{
    Sim::Environment sim;
    sim->addNode("/dev/sg7", std::make_shared<Echo>());
    sim->addFile("/etc/mtab", "x");
    Platform::Kernel& k = Platform::current();
    const int node = k.open(Platform::path("/dev/sg7"), O_RDONLY);
    ASSERT_GE(node, 0);
    int value = 0;
    EXPECT_EQ(k.ioctl(node, 0x2285, &value), 0);
    sim->clearCalls();
    EXPECT_EQ(k.ioctl(node, 0x2286, &value), 0); // a path first recorded before the clear
    const int file = k.open(Platform::path("/etc/mtab"), O_RDONLY);
    ASSERT_GE(file, 0);
    k.close(file);
    k.sleepMicroseconds(250);
    EXPECT_EQ(k.close(node), 0);
    k.sync();

    struct Expected {
        const char* what;
        const char* path;
        unsigned long request;
        uint64_t value;
        int openFlags;
    };
    const Expected expected[] = {
        {"ioctl", "/dev/sg7", 0x2286, 0, O_RDONLY},
        {"open", "/etc/mtab", 0, O_RDONLY, -1},
        {"sleep", "", 0, 250, -1},
        {"close", "/dev/sg7", 0, 0, -1},
        {"sync", "", 0, 0, -1},
    };
    const auto calls = sim->calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t c = 0; c < calls.size(); ++c) {
        EXPECT_EQ(calls[c].what, expected[c].what) << c;
        EXPECT_EQ(calls[c].path, expected[c].path) << c;
        EXPECT_EQ(calls[c].request, expected[c].request) << c;
        EXPECT_EQ(calls[c].value, expected[c].value) << c;
        EXPECT_EQ(calls[c].openFlags, expected[c].openFlags) << c;
    }
}

// Answers with its own number, so that a test sees which device an open
// reached.
class Numbered : public Sim::Device {
public:
    explicit Numbered(int number) : number_(number) {}
    int ioctl(unsigned long, void* argument, int&) override
    {
        *static_cast<int*>(argument) = number_;
        return 0;
    }

private:
    int number_;
};

TEST(SimRecords, OpensOfOnePathAgainAndAgainReachTheNodeThereNow)
{
    // One path opened again and again, another between, the node replaced,
    // removed and failed: each open is recorded under its path and reaches
    // what the path holds at that moment.
    Sim::Environment sim;
    sim->addNode("/dev/sg1", std::make_shared<Numbered>(1));
    sim->addNode("/dev/sg2", std::make_shared<Numbered>(2));
    Platform::Kernel& k = Platform::current();
    auto answerOf = [&](const char* path) {
        const int fd = k.open(Platform::path(path), O_RDWR);
        if (fd < 0)
            return -errno;
        int number = 0;
        EXPECT_EQ(k.ioctl(fd, 0x2285, &number), 0);
        EXPECT_EQ(k.close(fd), 0);
        return number;
    };
    EXPECT_EQ(answerOf("/dev/sg1"), 1);
    EXPECT_EQ(answerOf("/dev/sg1"), 1);
    EXPECT_EQ(answerOf("/dev/sg2"), 2);
    EXPECT_EQ(answerOf("/dev/sg1"), 1);
    sim->addNode("/dev/sg1", std::make_shared<Numbered>(3));
    EXPECT_EQ(answerOf("/dev/sg1"), 3);
    sim->failOpen("/dev/sg1", EBUSY);
    EXPECT_EQ(answerOf("/dev/sg1"), -EBUSY);
    sim->failOpen("/dev/sg1", 0);
    EXPECT_EQ(k.unlink(Platform::path("/dev/sg1")), 0);
    EXPECT_EQ(answerOf("/dev/sg1"), -ENOENT);
    EXPECT_EQ(answerOf("/dev/sg2"), 2);

    std::vector<std::string> opened;
    for (const auto& call : sim->calls())
        if (call.what == "open")
            opened.push_back(call.path);
    const std::vector<std::string> expected = {"/dev/sg1", "/dev/sg1", "/dev/sg2", "/dev/sg1",
                                               "/dev/sg1", "/dev/sg1", "/dev/sg1", "/dev/sg2"};
    EXPECT_EQ(opened, expected);
}

class Quiet : public Sim::ScsiTarget {
protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange&) override { return {}; }
};

TEST(SimRecords, ExchangesAndFibsComeBackAsSent)
{
    Quiet target;
    std::vector<Sim::ScsiExchange> sent;
    for (int i = 0; i < 40; ++i) {
        Sim::ScsiExchange exchange;
        exchange.via = i % 2 == 0 ? "sg" : "ciss";
        exchange.cdb = {0x12, 0, 0, 0, static_cast<uint8_t>(i), 0};
        if (i % 3 == 0)
            exchange.dataOut = std::vector<uint8_t>(24 + i, 0);
        if (i % 5 == 0)
            exchange.dataOut = {1, 2, 0, 0};
        exchange.dataInLength = 36 + i;
        exchange.senseLength = 32;
        exchange.timeoutMilliseconds = 1000u * i;
        exchange.lun = {0, 0, 0, 0, 0, 0, static_cast<uint8_t>(i), 0x40};
        target.execute(exchange);
        sent.push_back(exchange);
    }
    const auto kept = target.exchanges();
    ASSERT_EQ(kept.size(), sent.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].via, sent[i].via);
        EXPECT_EQ(kept[i].cdb, sent[i].cdb);
        EXPECT_EQ(kept[i].dataOut, sent[i].dataOut);
        EXPECT_EQ(kept[i].dataInLength, sent[i].dataInLength);
        EXPECT_EQ(kept[i].senseLength, sent[i].senseLength);
        EXPECT_EQ(kept[i].timeoutMilliseconds, sent[i].timeoutMilliseconds);
        EXPECT_EQ(kept[i].lun, sent[i].lun);
    }
    target.clearExchanges();
    EXPECT_TRUE(target.exchanges().empty());

    // A FIB is kept as the driver received it, its whole 512 bytes, and a
    // container command as the adapter decoded it.
    Sim::AacAdapter adapter;
    std::vector<unsigned char> fib(512, 0);
    fib[4] = Sim::Aac::ContainerCommand & 0xFF;
    fib[5] = Sim::Aac::ContainerCommand >> 8;
    fib[8] = 32 + 40; // the command's size: its eight words and 40 bytes of data
    fib[10] = 512 & 0xFF;
    fib[11] = 512 >> 8;
    fib[32] = Sim::AacVmContainerConfig;
    fib[36] = Sim::AacCtGetScsiMethod;
    fib[64 + 5] = 0xAB;
    const std::vector<unsigned char> sentFib = fib;
    int error = 0;
    ASSERT_EQ(adapter.ioctl(Sim::Aac::SendFib, fib.data(), error), 0);
    const auto requests = adapter.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ioctl, Sim::Aac::SendFib);
    EXPECT_EQ(requests[0].bytes, sentFib);
    const auto commands = adapter.containerRequests();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].vmCommand, Sim::AacVmContainerConfig);
    EXPECT_EQ(commands[0].subcommand, Sim::AacCtGetScsiMethod);
    EXPECT_EQ(commands[0].data, std::vector<unsigned char>(sentFib.begin() + 64, sentFib.begin() + 104));
    adapter.clearRequests();
    EXPECT_TRUE(adapter.requests().empty());
    EXPECT_TRUE(adapter.containerRequests().empty());
}

// A container-command FIB of `vmCommand` whose bytes after the command's
// words are numbered, the data of a device control among them.
std::vector<unsigned char> numberedContainerFib(uint32_t vmCommand)
{
    std::vector<unsigned char> fib(512, 0);
    fib[4] = Sim::Aac::ContainerCommand & 0xFF;
    fib[5] = Sim::Aac::ContainerCommand >> 8;
    fib[8] = 200; // the command's size
    fib[10] = 512 & 0xFF;
    fib[11] = 512 >> 8;
    fib[32] = static_cast<unsigned char>(vmCommand);
    fib[48] = 12; // a device control's command: the bus information
    for (std::size_t i = 52; i < 232; ++i)
        fib[i] = static_cast<unsigned char>(i);
    return fib;
}

TEST(SimRecords, ContainerCommandsAndDeviceControlsAreKeptAsTheyReachTheAdapter)
{
    // Answered by the adapter itself, through a router in front of it (which
    // only reads the FIB), and by a FIB handler that rewrites a byte of the
    // data before it hands the FIB on: the adapter keeps the bytes it is
    // handed, not those first sent.
    enum class Front { None, Router, RewritingHandler };
    for (const Front front : {Front::None, Front::Router, Front::RewritingHandler}) {
        for (const uint32_t vm : {Sim::AacVmContainerConfig, Sim::AacVmIoctl}) {
            SCOPED_TRACE(testing::Message() << "front " << static_cast<int>(front) << ", VM command " << vm);
            Sim::AacAdapter adapter;
            std::unique_ptr<Sim::AacContainerRouter> router;
            if (front == Front::Router)
                router = std::make_unique<Sim::AacContainerRouter>(adapter);
            if (front == Front::RewritingHandler)
                adapter.setFibHandler(Sim::Aac::ContainerCommand, [&adapter](Sim::Aac::Fib& fib) {
                    fib.block.u8(100, 0xEE);
                    adapter.answerContainerFib(fib);
                });
            std::vector<unsigned char> fib = numberedContainerFib(vm);
            std::vector<unsigned char> handed = fib;
            if (front == Front::RewritingHandler)
                handed[100] = 0xEE;
            int error = 0;
            ASSERT_EQ(adapter.ioctl(Sim::Aac::SendFib, fib.data(), error), 0);
            ASSERT_EQ(adapter.requests().size(), 1u);
            EXPECT_EQ(adapter.requests()[0].bytes, numberedContainerFib(vm));
            const auto commands = adapter.containerRequests();
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].data, std::vector<unsigned char>(handed.begin() + 64, handed.begin() + 232));
            if (vm == Sim::AacVmIoctl) {
                const auto controls = adapter.deviceControls();
                ASSERT_EQ(controls.size(), 1u);
                EXPECT_EQ(controls[0].command, 12u);
                EXPECT_EQ(controls[0].data, std::vector<unsigned char>(handed.begin() + 52, handed.begin() + 232));
            }
        }
    }
}

// A host that takes large requests sets bit 31 of a container command's
// answer size: the adapter reads the size below it, and a slice read
// answers that many bytes (not 2 GiB).
TEST(SimRecords, AContainerCommandsAnswerSizeIsTakenWithoutItsFlag)
{
    Sim::AacAdapter adapter;
    Sim::AacDriveSlices slices(adapter);
    Sim::AacDriveSlice drive;
    drive.handle = 3;
    drive.slice = 2;
    slices.add(drive);
    std::vector<unsigned char> fib(512, 0);
    fib[4] = Sim::Aac::ContainerCommand & 0xFF;
    fib[5] = Sim::Aac::ContainerCommand >> 8;
    fib[8] = 32; // the command's size: its eight words
    fib[10] = 512 & 0xFF;
    fib[11] = 512 >> 8;
    fib[32] = Sim::AacVmContainerConfig;
    fib[36] = Sim::AacDriveSlices::CtReadData;
    fib[40] = 2; // the slice
    const uint32_t flaggedSize = 0x80000000u | 64u;
    for (std::size_t i = 0; i < 4; ++i)
        fib[60 + i] = static_cast<unsigned char>(flaggedSize >> (8 * i));
    int error = 0;
    ASSERT_EQ(adapter.ioctl(Sim::Aac::SendFib, fib.data(), error), 0);
    const auto commands = adapter.containerRequests();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].answerSize, 64u);
    EXPECT_TRUE(commands[0].largeAnswerFlag);
    EXPECT_EQ(slices.reads(2), 1u);
    EXPECT_EQ(fib[40], Sim::AacDriveSlices::CtStatusReadData); // the answer's CT status
}

} // namespace
