// A simulated firmware-API adapter behind an aacraid node (/dev/aacN).
//
// Its FSACTL ioctls answer the FIBs the firmware API sends — the adapter
// information requests, container commands with paged answers, large
// transfers — from one AacAdapterModel, and it records every request as the
// driver received it. Tests can make chosen ioctls fail, give chosen
// firmware statuses, or script answers per FIB command or container
// subcommand; later front ends add their commands with setFibHandler(),
// setContainerHandler() and setRawSrbHandler().
#pragma once

#include "simulator/aac/AacAdapterModel.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/AacFib.h"
#include "simulator/kernel/ByteLog.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/kernel/SimDevice.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Sim {

// A container command as the adapter decoded it.
struct AacContainerRequest {
    uint32_t vmCommand = 0;
    uint32_t subcommand = 0;
    uint32_t parameters[3] = {0, 0, 0};
    uint32_t pageHandle = 0;
    uint32_t pageIndex = 0;
    uint32_t answerSize = 0;          // without its flag bit
    bool largeAnswerFlag = false;     // bit 31 of the answer size word was set
    std::vector<unsigned char> data; // the request data (Size - 32 bytes)
};

// The answer to a container command. With `paging` set the data goes out
// in pages: status 200 carries the first page in the first answer, 201
// none; the pages follow CT_CONTINUE_DATA and (for 201) CT_STOP_DATA.
struct AacContainerAnswer {
    uint32_t vmStatus = 0;
    std::optional<uint32_t> echo; // the subcommand echoed (default: as sent)
    uint32_t ctStatus = AacCtStatus::Ok;
    uint32_t result1 = 0;
    uint32_t result2 = 0;
    uint32_t result3 = 0xFFFFFFFF;
    std::vector<unsigned char> data;

    enum class Paging { None, FirstPageIn200, NoDataIn201 } paging = Paging::None;
    uint32_t pageSize = 0;            // 200 flow: the page-size word
    uint32_t finalStatus = AacCtStatus::Ok;       // result 2 of a paged answer
    uint32_t stopStatus = AacCtStatus::PagedDone;        // CT status of the stop answer
    uint32_t announcedTotal = 0;      // total announced, 0: the data's size
};

// An answer of CT status `ctStatus` carrying `data`.
inline AacContainerAnswer ctStatusAnswer(uint32_t ctStatus, std::vector<unsigned char> data = {})
{
    AacContainerAnswer answer;
    answer.ctStatus = ctStatus;
    answer.data = std::move(data);
    return answer;
}

class AacAdapter : public Device {
public:
    explicit AacAdapter(AacAdapterModel model = {});

    AacAdapterModel& model() { return model_; }

    // --- what the adapter was sent
    struct Request {
        unsigned long ioctl = 0;
        std::vector<unsigned char> bytes; // the argument as the driver received it
        uint16_t command() const;         // FIB command, 0 for other ioctls
        uint32_t payloadWord(size_t offset) const;
        uint32_t headerWord(size_t offset) const;
    };
    std::vector<Request> requests() const;
    std::vector<Request> fibs(uint16_t command) const;
    // Container commands decoded, in order.
    std::vector<AacContainerRequest> containerRequests() const;
    void clearRequests();

    // --- failures
    // The next `count` ioctls `request` (0: any) fail with `error`; a count
    // of -1 fails every one.
    void failIoctl(unsigned long request, int error, int count = -1);
    // The next `count` FIBs of `command` fail their ioctl with `error`.
    void failFib(uint16_t command, int error, int count = -1);

    // --- scripted answers and extension points
    // Answers FIB `command` by rewriting the FIB in place.
    using FibHandler = std::function<void(Aac::Fib&)>;
    void setFibHandler(uint16_t command, FibHandler handler);
    // The handler installed for FIB `command`; empty when there is none.
    FibHandler fibHandler(uint16_t command) const;
    // Answers a container-command FIB as the adapter does without a FIB
    // handler for it: device controls, container handlers, the model and
    // paged answers.
    void answerContainerFib(Aac::Fib& fib);
    // The same for a FIB handler that has only read the FIB it is answering:
    // the request's bytes are those kept as the ioctl came in and are not
    // kept a second time.
    void answerUnchangedContainerFib(Aac::Fib& fib);
    // Answers container commands of `vmCommand`/`subcommand`.
    using ContainerHandler = std::function<AacContainerAnswer(const AacContainerRequest&)>;
    void setContainerHandler(uint32_t vmCommand, uint32_t subcommand, ContainerHandler handler);
    // The handler installed for `vmCommand`/`subcommand`; empty when there is
    // none.
    ContainerHandler containerHandler(uint32_t vmCommand, uint32_t subcommand) const;
    // Runs `check` after every container command the adapter answers, so
    // that a state no firmware reaches fails the command that made it (the
    // check throws) instead of showing in a later read.
    void addStateCheck(std::function<void()> check);
    // The host's side of the drives the firmware hands to the host as they
    // are (JBODs): `reach` is told of each drive at bus, target and LUN the
    // firmware makes one (true) or takes back (false), as the driver learns
    // of it and adds or drops the drive's disk.
    using HostReach = std::function<void(uint32_t bus, uint32_t target, uint32_t lun, bool reached)>;
    void setHostReach(HostReach reach);
    void tellHostReach(uint32_t bus, uint32_t target, uint32_t lun, bool reached) const;
    // Answers FSACTL_SEND_RAW_SRB: gets the whole record (request and reply
    // part) and returns what the ioctl returns, setting `error` on -1.
    using RawSrbHandler = std::function<int(Aac::Bytes record, int& error)>;
    void setRawSrbHandler(RawSrbHandler handler);
    // Answers a completed large transfer of `requestCode` with the response
    // data placed in the last chunk's answer.
    using LargeTransferHandler = std::function<std::vector<unsigned char>(uint32_t requestCode, const std::vector<unsigned char>& data)>;
    void setLargeTransferHandler(LargeTransferHandler handler);
    // Answers ioctl `request` on the node before anything else (the argument
    // may be a plain value rather than a pointer, and may be null); returns
    // what the ioctl returns, setting `error` on -1. The call is recorded
    // without bytes.
    using IoctlHandler = std::function<int(void* argument, int& error)>;
    void setIoctlHandler(unsigned long request, IoctlHandler handler);
    // Device control requests (VM_Ioctl container FIBs) as decoded.
    struct DeviceControl {
        uint32_t scsiMethod = 0;
        uint32_t handle = 0;
        uint32_t command = 0;
        std::vector<unsigned char> data; // Size - 20 bytes
    };
    std::vector<DeviceControl> deviceControls() const;
    // Answers control command `command`: rewrites the data in place and
    // returns the ioctl status (0 for success).
    using DeviceControlHandler = std::function<uint32_t(const DeviceControl& request, Aac::Bytes data)>;
    void setDeviceControlHandler(uint32_t command, DeviceControlHandler handler);

    // The status each chunk answer carries (default: 1, and 6 for the last).
    void setChunkStatuses(std::vector<uint32_t> statuses);
    // The large-transfer data assembled so far, and the chunks that failed
    // their CRC check.
    std::vector<unsigned char> largeTransferData() const;
    uint32_t crcFailures() const;

    int ioctl(unsigned long request, void* argument, int& error) override;

    // The changes the adapter took (AacTakenChanges.h: a logical drive
    // made, named or deleted, a spare, a setting, a task), counted by the
    // answers that say so; safe to read from any thread.
    uint64_t configurationChanges() const { return configurationChanges_.load(); }
    // A change the firmware made of its own while it answered (a task of
    // its own that moved on), counted with those it took.
    void countOwnChange() { ++configurationChanges_; }

private:
    // `recorded` is the FIB's bytes as kept when the ioctl came in, while
    // nothing has written to the FIB since; null when that is not known.
    int answerFib(unsigned long request, void* argument, int& error, const ByteLog::Kept& recorded);
    void answerContainerCommand(Aac::Fib& fib, const ByteLog::Kept* recorded);
    void runStateChecks() const;
    void answerLargeTransferChunk(Aac::Fib& fib);
    bool answerModelFib(Aac::Fib& fib);
    AacContainerAnswer modelContainerAnswer(const AacContainerRequest& request);
    void writeContainerAnswer(Aac::Fib& fib, const AacContainerRequest& request, AacContainerAnswer&& answer);
    void answerPage(Aac::Fib& fib, const AacContainerRequest& request);
    void answerDeviceControl(Aac::Fib& fib, const ByteLog::Kept* recorded);
    // The `length` FIB bytes at `at` kept: a part of the FIB's recorded
    // bytes when they cover them, otherwise kept once more.
    ByteLog::Kept keptFibPart(const Aac::Fib& fib, const ByteLog::Kept* recorded, const unsigned char* at, size_t length);
    void answerSetDynamicProperties(Aac::Fib& fib);
    void answerConnectorMap(Aac::Fib& fib);
    uint32_t capacity(const Aac::Fib& fib) const { return fib.senderSize() - 64u; }
    bool shouldFail(std::map<unsigned long, std::pair<int, int>>& failures, unsigned long key, int& error);

    // Records of what the adapter was sent, their bytes in requestBytes_;
    // requests(), containerRequests() and deviceControls() spell them out.
    struct KeptRequest {
        unsigned long ioctl = 0;
        ByteLog::Kept bytes;
    };
    struct KeptContainerRequest {
        uint32_t words[8] = {}; // the command, subcommand, parameters, page handle and index, answer size
        ByteLog::Kept data;
    };
    static AacContainerRequest spelledOut(const KeptContainerRequest& kept);
    // A container command's first eight words decoded, without its data.
    static AacContainerRequest decodedWords(const uint32_t (&words)[8]);
    struct KeptDeviceControl {
        uint32_t scsiMethod = 0;
        uint32_t handle = 0;
        uint32_t command = 0;
        ByteLog::Kept data;
    };

    AacAdapterModel model_;
    std::atomic<uint64_t> configurationChanges_{0};
    mutable std::recursive_mutex mutex_;
    ByteLog requestBytes_;
    RecordLog<KeptRequest, 64, 4096> requests_;
    RecordLog<KeptContainerRequest, 64, 4096> containerRequests_;
    std::map<unsigned long, std::pair<int, int>> ioctlFailures_; // request -> {errno, count}
    std::map<unsigned long, std::pair<int, int>> fibFailures_;   // command -> {errno, count}
    std::map<uint16_t, FibHandler> fibHandlers_;
    std::map<std::pair<uint32_t, uint32_t>, ContainerHandler> containerHandlers_;
    std::vector<std::function<void()>> stateChecks_;
    RawSrbHandler rawSrbHandler_;
    HostReach hostReach_;
    LargeTransferHandler largeTransferHandler_;
    std::map<unsigned long, IoctlHandler> ioctlHandlers_;
    std::vector<uint32_t> chunkStatuses_;
    RecordLog<KeptDeviceControl, 64, 4096> deviceControls_;
    std::map<uint32_t, DeviceControlHandler> deviceControlHandlers_;

    // The paged answer in progress.
    struct Paging {
        bool active = false;
        uint32_t handle = 0;
        uint32_t pageSize = 0;
        AacContainerAnswer answer;
    } paging_;
    uint32_t nextPageHandle_ = 0x70;

    // The FIB a FIB handler is answering, and its bytes as kept.
    const unsigned char* handledFib_ = nullptr;
    ByteLog::Kept handledFibBytes_;

    // The large transfer in progress.
    std::vector<unsigned char> transfer_;
    uint32_t transferId_ = 0x5A00;
    uint32_t chunksSeen_ = 0;
    uint32_t crcFailures_ = 0;
};

// Container subcommands the model answers.
enum : uint32_t {
    AacCtGetContainerCount = 4,
    AacCtGetScsiMethod = 64,
    AacCtContainerOptions = 73,
    AacCtContinueData = 83,
    AacCtStopData = 84,
    AacCtGetMiscStatus = 87,
    AacCtAlarmGetState = 190,
    AacCtGetEeOemId = 193,
    AacCtContainerOptions500 = 217,
    AacCtGetRaid6Options500 = 219,
    AacCtGetControllerDeviceCachePolicy = 239,
};
constexpr uint32_t AacVmContainerConfig = 2;
constexpr uint32_t AacVmIoctl = 3;
constexpr uint32_t AacVmGetDynAdapProps = 25;
constexpr uint32_t AacVmSetDynAdapProps = 26;
// Enclosure management, and its processor-count request (command 1 in the
// high half of the command word).
constexpr uint32_t AacVmEnclosureMgt = 12;
constexpr uint32_t AacEmGetEmpCount = 1u << 16;

} // namespace Sim
