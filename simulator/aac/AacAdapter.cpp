/*
 * Answers a simulated adapter's ioctls from a table of model values and from callbacks that tests
 * and front ends install. A call enters at ioctl(), which records it, lets a scripted failure cut
 * it short, and passes FIBs to answerFib(); there an installed FIB handler comes before the
 * built-in answers. Answers are written over the request in the caller's buffer, so whatever is
 * needed from the request has to be read or kept first. One recursive mutex guards the logs,
 * callbacks and transfer state, and it stays held while a FIB is answered, which lets a FIB
 * handler call back into the adapter on the same thread.
 */
#include "simulator/aac/AacAdapter.h"

#include "simulator/aac/AacRawSrbRecord.h"
#include "simulator/aac/AacTakenChanges.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

constexpr uint32_t AnswerSizeMask = 0x7FFFFFFFu;

// Takes eight bytes: four single-byte fields, lowest offset first, then the 32-bit build number at
// offset + 4.
void putRevision(const Aac::Bytes& out, size_t offset, const AacRevision& revision)
{
    out.u8(offset, revision.dash);
    out.u8(offset + 1, revision.type);
    out.u8(offset + 2, revision.minor);
    out.u8(offset + 3, revision.major);
    out.u32(offset + 4, revision.build);
}

// Clears the whole field first so that no request bytes remain behind a shorter text. A text as
// long as the field or longer is cut and gets no terminator: ten characters in a width of 8 leave
// the first eight.
void putText(const Aac::Bytes& out, size_t offset, const std::string& text, size_t width)
{
    out.clear(offset, width);
    out.copy(offset, text.data(), std::min(text.size(), width));
}

// The chunk CRC the firmware checks: reflected CRC-32 from 0, no inversion.
uint32_t chunkCrc(const unsigned char* data, size_t length)
{
    // Starting from 0 means an empty chunk has the CRC 0, and leading zero bytes do not change the
    // result.
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

} // namespace

AacAdapter::AacAdapter(AacAdapterModel model) : model_(std::move(model)) {}

// Also gives 0 when fewer bytes than a FIB header were recorded.
uint16_t AacAdapter::Request::command() const
{
    if ((ioctl != Aac::SendFib && ioctl != Aac::SendLargeFib) || bytes.size() < Aac::HeaderSize)
        return 0;
    return le16At(bytes.data(), Aac::CommandAt);
}

// Reads through a copy because a Bytes view can write, while the recorded bytes are const here.
uint32_t AacAdapter::Request::headerWord(size_t offset) const
{
    std::vector<unsigned char> copy = bytes;
    return Aac::Bytes(copy).u32(offset);
}

uint32_t AacAdapter::Request::payloadWord(size_t offset) const { return headerWord(Aac::HeaderSize + offset); }

// Spells the records out under the lock into vectors of their own, so the result stays as it is
// when later ioctls or clearRequests() change the logs.
std::vector<AacAdapter::Request> AacAdapter::requests() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<Request> spelled;
    spelled.reserve(requests_.size());
    requests_.forEach([&](const KeptRequest& kept) { spelled.push_back(Request{kept.ioctl, ByteLog::bytesOf(kept.bytes)}); });
    return spelled;
}

// Filters the snapshot that requests() takes, so it needs no lock of its own. Command 0 also
// matches the recorded ioctls that are not FIBs, since command() gives 0 for those.
std::vector<AacAdapter::Request> AacAdapter::fibs(uint16_t command) const
{
    std::vector<Request> found;
    for (const Request& request : requests())
        if (request.command() == command)
            found.push_back(request);
    return found;
}

std::vector<AacContainerRequest> AacAdapter::containerRequests() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<AacContainerRequest> spelled;
    spelled.reserve(containerRequests_.size());
    containerRequests_.forEach([&](const KeptContainerRequest& kept) { spelled.push_back(spelledOut(kept)); });
    return spelled;
}

AacContainerRequest AacAdapter::spelledOut(const KeptContainerRequest& kept)
{
    AacContainerRequest request = decodedWords(kept.words);
    request.data = ByteLog::bytesOf(kept.data);
    return request;
}

// The words are in request order: command, subcommand, three parameters, page handle, page index,
// answer size. A last word of 0x80000400 decodes to an answer size of 1024 with largeAnswerFlag
// set.
AacContainerRequest AacAdapter::decodedWords(const uint32_t (&words)[8])
{
    AacContainerRequest request;
    request.vmCommand = words[0];
    request.subcommand = words[1];
    std::copy(words + 2, words + 5, request.parameters);
    request.pageHandle = words[5];
    request.pageIndex = words[6];
    // Bit 31 of the answer size is a flag the host sets for adapters that
    // take large requests; the size is the bits below it.
    request.answerSize = words[7] & AnswerSizeMask;
    request.largeAnswerFlag = (words[7] & ~AnswerSizeMask) != 0;
    return request;
}

// The records refer to bytes held in requestBytes_, so the three logs and the byte store have to
// be emptied together. Scripted failures, handlers, the large transfer and the counters stay as
// they are.
void AacAdapter::clearRequests()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    requests_.clear();
    containerRequests_.clear();
    deviceControls_.clear();
    requestBytes_.clear();
}

// A second call for the same request replaces the earlier error and count; a count of 0 switches
// the failure off.
void AacAdapter::failIoctl(unsigned long request, int error, int count)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ioctlFailures_[request] = {error, count};
}

void AacAdapter::failFib(uint16_t command, int error, int count)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    fibFailures_[command] = {error, count};
}

void AacAdapter::setFibHandler(uint16_t command, FibHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    fibHandlers_[command] = std::move(handler);
}

// Returns a copy, so a front end can keep the earlier handler and call it from the one it installs
// in its place.
AacAdapter::FibHandler AacAdapter::fibHandler(uint16_t command) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto found = fibHandlers_.find(command);
    return found != fibHandlers_.end() ? found->second : FibHandler();
}

void AacAdapter::answerContainerFib(Aac::Fib& fib)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    answerContainerCommand(fib, nullptr); // a FIB handler may have changed it
}

// The kept bytes are used only when the FIB starts at the address answerFib() noted for the
// running handler. For another FIB the pointer is null and the request's bytes are kept anew.
void AacAdapter::answerUnchangedContainerFib(Aac::Fib& fib)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    answerContainerCommand(fib, fib.block.data() == handledFib_ ? &handledFibBytes_ : nullptr);
}

void AacAdapter::setContainerHandler(uint32_t vmCommand, uint32_t subcommand, ContainerHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    containerHandlers_[{vmCommand, subcommand}] = std::move(handler);
}

void AacAdapter::addStateCheck(std::function<void()> check)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateChecks_.push_back(std::move(check));
}

void AacAdapter::setHostReach(HostReach reach)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    hostReach_ = std::move(reach);
}

// Copies the callback under the lock and calls it after giving up this hold, so that it may take
// locks of its own. A thread that is already answering a FIB still holds the recursive mutex
// during the call.
void AacAdapter::tellHostReach(uint32_t bus, uint32_t target, uint32_t lun, bool reached) const
{
    HostReach reach;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        reach = hostReach_;
    }
    if (reach)
        reach(bus, target, lun, reached);
}

AacAdapter::ContainerHandler AacAdapter::containerHandler(uint32_t vmCommand, uint32_t subcommand) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto found = containerHandlers_.find({vmCommand, subcommand});
    return found != containerHandlers_.end() ? found->second : ContainerHandler();
}

void AacAdapter::setRawSrbHandler(RawSrbHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    rawSrbHandler_ = std::move(handler);
}

void AacAdapter::setLargeTransferHandler(LargeTransferHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    largeTransferHandler_ = std::move(handler);
}

// The list is indexed by the chunk's place in its transfer and starts over with each new transfer;
// chunks past its end get the default status.
void AacAdapter::setChunkStatuses(std::vector<uint32_t> statuses)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    chunkStatuses_ = std::move(statuses);
}

std::vector<unsigned char> AacAdapter::largeTransferData() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return transfer_;
}

// Counts over all transfers; neither a new first chunk nor clearRequests() sets it back.
uint32_t AacAdapter::crcFailures() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return crcFailures_;
}

ByteLog::Kept AacAdapter::keptFibPart(const Aac::Fib& fib, const ByteLog::Kept* recorded, const unsigned char* at,
                                      size_t length)
{
    const size_t offset = static_cast<size_t>(at - fib.block.data());
    // Comparing with the remaining length avoids an overflow in offset + length. With 512 recorded
    // bytes and offset 64, a length of 448 is shared from the record, while 449 is kept anew.
    if (recorded != nullptr && offset <= recorded->length && length <= recorded->length - offset)
        return ByteLog::within(*recorded, offset, length);
    return requestBytes_.keep(at, length);
}

// A positive count is used up by one per failure and the entry then stays at 0, where it no longer
// fires; a negative count is not decremented and fires each time. With a count of 2, two calls
// fail and the third goes through.
bool AacAdapter::shouldFail(std::map<unsigned long, std::pair<int, int>>& failures, unsigned long key, int& error)
{
    auto it = failures.find(key);
    if (it == failures.end() || it->second.second == 0)
        return false;
    error = it->second.first;
    if (it->second.second > 0)
        --it->second.second;
    return true;
}

void AacAdapter::setIoctlHandler(unsigned long request, IoctlHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ioctlHandlers_[request] = std::move(handler);
}

int AacAdapter::ioctl(unsigned long request, void* argument, int& error)
{
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    auto own = ioctlHandlers_.find(request);
    if (own != ioctlHandlers_.end()) {
        requests_.emplace_back().ioctl = request;
        // The entry for this request is tried before the one for any request (key 0), and a hit
        // stops there, so one failing call uses up only one count.
        if (shouldFail(ioctlFailures_, request, error) || shouldFail(ioctlFailures_, 0, error))
            return -1;
        // Copied while the lock is held, since another thread may replace the map entry once it is
        // released.
        IoctlHandler handler = own->second;
        lock.unlock(); // a handler may take its own locks or wait
        return handler(argument, error);
    }
    // Checked only after the installed handlers, which may be given a null argument; everything
    // below reads or writes through the pointer.
    if (argument == nullptr) {
        error = EFAULT;
        return -1;
    }
    // How many argument bytes are recorded. A large FIB states its length in its header, capped
    // here at the largest FIB; raw SRBs and unknown requests are recorded without bytes.
    const size_t recorded = request == Aac::SendFib ? Aac::FibSize
                          : request == Aac::SendLargeFib ? std::min<size_t>(Aac::LargeFibSize, Aac::Bytes(static_cast<unsigned char*>(argument), Aac::HeaderSize).u16(Aac::SenderSizeAt))
                          : request == Aac::MiniportRevCheck ? Aac::Revision::Size
                          : request == Aac::GetPciInfo ? 8
                          : 0;
    KeptRequest& record = requests_.emplace_back();
    record.ioctl = request;
    record.bytes = requestBytes_.keep(static_cast<unsigned char*>(argument), recorded);
    // Comes after the recording, so a call that is made to fail still shows in requests().
    if (shouldFail(ioctlFailures_, request, error) || shouldFail(ioctlFailures_, 0, error))
        return -1;

    switch (request) {
    case Aac::SendFib:
    case Aac::SendLargeFib:
        return answerFib(request, argument, error, record.bytes);
    case Aac::MiniportRevCheck: {
        Aac::Bytes revision(static_cast<unsigned char*>(argument), Aac::Revision::Size);
        revision.u32(Aac::Revision::Compatibility, model_.driverCompatible);
        revision.u32(Aac::Revision::Version, model_.driverVersion);
        revision.u32(Aac::Revision::Build, model_.driverBuild);
        return 0;
    }
    case Aac::GetPciInfo: {
        Aac::Bytes pci(static_cast<unsigned char*>(argument), 8);
        pci.u32(0, model_.pciBus);
        pci.u32(4, model_.pciSlot);
        return 0;
    }
    case Aac::SendRawSrb:
        if (rawSrbHandler_) {
            // The record's size follows from its request-part size word.
            Aac::Bytes head(static_cast<unsigned char*>(argument), Aac::Srb::Count + 4);
            const size_t size = head.u32(Aac::Srb::Count) + Aac::SrbReply::Size;
            return rawSrbHandler_(Aac::Bytes(static_cast<unsigned char*>(argument), size), error);
        }
        error = ENOTTY;
        return -1;
    default:
        error = ENOTTY;
        return -1;
    }
}

int AacAdapter::answerFib(unsigned long request, void* argument, int& error, const ByteLog::Kept& recorded)
{
    Aac::Bytes header(static_cast<unsigned char*>(argument), Aac::HeaderSize);
    const uint32_t senderSize = header.u16(Aac::SenderSizeAt);
    const uint32_t size = request == Aac::SendFib ? Aac::FibSize : senderSize;
    // The lower bound of 64 also keeps capacity(), which subtracts 64 from the sender size, from
    // wrapping around. A plain FIB has to state exactly the fixed FIB size.
    if (size < 64 || size > Aac::LargeFibSize || (request == Aac::SendFib && senderSize != Aac::FibSize)) {
        error = EINVAL;
        return -1;
    }
    Aac::Fib fib{Aac::Bytes(static_cast<unsigned char*>(argument), size)};
    // Fails before the request is noted for change counting, so a FIB failed here is neither
    // answered nor counted.
    if (shouldFail(fibFailures_, fib.command(), error))
        return -1;
    // Whatever answers the FIB, the answer says whether it took a change.
    const AacAskedRequest asked = askedRequest(fib);
    // The count is taken in a destructor so that it covers every return below and also a handler
    // or state check that throws. The request was noted beforehand because the answer overwrites
    // it.
    struct Counted {
        const AacAskedRequest& asked;
        const Aac::Fib& fib;
        std::atomic<uint64_t>& changes;
        ~Counted()
        {
            if (tookChange(asked, fib))
                ++changes;
        }
    } counted{asked, fib, configurationChanges_};
    auto handler = fibHandlers_.find(fib.command());
    if (handler != fibHandlers_.end()) {
        handledFib_ = fib.block.data();
        handledFibBytes_ = recorded;
        // Clears the noted address even when the handler throws; otherwise a later FIB in the same
        // buffer could be taken for this one and get its old bytes.
        struct Forget {
            const unsigned char*& fib;
            ~Forget() { fib = nullptr; }
        } forget{handledFib_};
        handler->second(fib);
        return 0;
    }
    if (fib.command() == Aac::ContainerCommand)
        answerContainerCommand(fib, &recorded);
    else if (fib.command() == Aac::LargeTransfer)
        answerLargeTransferChunk(fib);
    else
        answerModelFib(fib);
    // The ioctl succeeds even for a command the model does not know; the host learns of that from
    // the firmware status in the payload.
    return 0;
}

// Offsets count from the start of the payload. Bytes that a fixed layout does not write keep what
// the host sent: the adapter information leaves 28 to 35 untouched, between the total memory and
// the monitor revision.
bool AacAdapter::answerModelFib(Aac::Fib& fib)
{
    const Aac::Bytes out = fib.payload();
    const AacAdapterModel& m = model_;
    switch (fib.command()) {
    case Aac::CheckRevision:
        out.clear(0, 12);
        out.u32(0, m.reportsVersion ? 1 : 0);
        putRevision(out, 4, m.firmware);
        return true;
    case Aac::RequestAdapterInfo:
        out.u32(0, m.platform);
        out.u32(4, m.processor);
        out.u32(8, m.processorSubCode);
        out.u32(12, m.clockMhz);
        out.u32(16, m.executionMemory);
        out.u32(20, m.bufferMemory);
        out.u32(24, m.totalMemory);
        putRevision(out, 36, m.monitor);
        putRevision(out, 44, m.hardware);
        putRevision(out, 52, m.bios);
        out.u32(60, m.clusterWord);
        out.u32(64, m.clusterChannelMask);
        out.u32(68, m.serial[0]);
        out.u32(72, m.serial[1]);
        out.u32(76, m.batteryWord);
        out.u32(80, m.options);
        out.u32(84, m.oemCode);
        return true;
    case Aac::IsAdapterPaused:
        out.u8(0, m.paused ? 1 : 0);
        return true;
    case Aac::RequestSupplementAdapterInfo:
        putText(out, 0, m.typeText, 20);
        out.u32(28, m.maxPorts);
        out.u32(32, m.supplementVersion);
        out.u32(36, m.options2);
        out.u8(40, m.physicalSlot);
        out.u8(41, m.bootDeviceUnknown);
        out.u8(42, m.bootBus);
        out.u8(43, m.bootTarget);
        out.u16(56, m.sasPorts);
        putText(out, 60, m.vpdAssemblyPn, 8);
        putText(out, 68, m.vpdFruPn, 8);
        putText(out, 76, m.vpdBatteryFruPn, 8);
        putText(out, 84, m.vpdECVersion, 8);
        putRevision(out, 104, m.flashFirmware);
        out.u32(112, m.morphSupportMask);
        putRevision(out, 116, m.flashFirmwareBoot);
        out.u64(136, m.worldWideName);
        out.u32(144, m.options3);
        out.u32(156, m.performanceModes);
        out.u8(160, m.hostBusType);
        out.u8(161, m.hostBusWidth);
        out.u16(162, m.hostBusSpeed);
        out.u8(164, m.cachePoolMaxDrives);
        out.u8(165, m.maxDiskExtraTasks);
        out.u8(166, m.cpldLoaded);
        out.u8(167, m.cpldInFlash);
        out.u64(168, m.cachePoolMaxCapacity);
        out.u32(176, m.historyLogLevel);
        out.u16(192, m.controllerModes);
        out.u32(196, m.options4);
        out.u16(200, m.virtualBus);
        out.u16(202, m.virtualTarget);
        out.u16(204, m.virtualLun);
        return true;
    case Aac::RequestSupplementAdapterInfoExt:
        out.copy(0, m.supplementExtension.data(), m.supplementExtension.size());
        return true;
    case Aac::AdapterEnvironmentInfo:
        out.u16(36, m.temperature);
        out.u16(40, m.temperatureLow);
        out.u16(42, m.temperatureHigh);
        return true;
    case Aac::GetMfgPcbaSN:
        // The first word says whether serial numbers follow; when it is 0 the rest of the payload
        // is left alone.
        out.u32(0, m.answersMfgSerial ? 1 : 0);
        if (m.answersMfgSerial) {
            out.u32(4, m.mfgSerial[0]);
            out.u32(8, m.mfgSerial[1]);
            out.u32(12, m.longSerial);
        }
        return true;
    case Aac::RequestConnectorMap:
        answerConnectorMap(fib);
        return true;
    case Aac::PowerBackupInfo:
        out.u32(0, 0);
        out.u8(4, m.powerBackupBits);
        out.u8(5, m.powerBackupLevel);
        return true;
    default:
        // A command this adapter does not know: a failing firmware status.
        out.u32(0, 0xFFFFFFFF);
        return false;
    }
}

// Reads the code, kind and total before anything is written, because the answer reuses the words
// at 0 and 4. The data starts at 20, and its CRC is at 16.
void AacAdapter::answerLargeTransferChunk(Aac::Fib& fib)
{
    const Aac::Bytes chunk = fib.payload();
    const uint32_t code = chunk.u32(0);
    const uint16_t kind = chunk.u16(4);
    const uint32_t total = chunk.u32(8);
    // Kind 1 opens a new transfer: it drops the data gathered so far, restarts the chunk index and
    // takes a new id, 0x5A01 for the first.
    if (kind == 1) {
        transfer_.clear();
        chunksSeen_ = 0;
        ++transferId_;
    }
    // A chunk's length is not read but worked out from the total. A total of 5000 arrives as 1996,
    // 1996 and 1008 bytes. The comparison keeps the subtraction from wrapping when the total is
    // already reached, which gives a length of 0.
    const size_t length = std::min<size_t>(1996, total > transfer_.size() ? total - transfer_.size() : 0);
    const size_t start = transfer_.size();
    transfer_.resize(start + length);
    for (size_t i = 0; i < length; ++i)
        transfer_[start + i] = chunk.u8(20 + i);
    // A mismatch is only counted: the data stays in the transfer and the status is unaffected. A
    // test that wants a chunk refused scripts it with setChunkStatuses().
    if (chunkCrc(transfer_.data() + start, length) != chunk.u32(16))
        ++crcFailures_;
    // Depends on the bytes gathered alone, so a scripted status for the last chunk does not stop
    // the completion handler from running.
    const bool last = transfer_.size() >= total;
    const uint32_t index = chunksSeen_++;
    uint32_t status = last ? 6 : 1;
    if (index < chunkStatuses_.size())
        status = chunkStatuses_[index];
    chunk.u32(0, status);
    if (kind == 1)
        chunk.u32(4, transferId_);
    if (last && largeTransferHandler_) {
        const std::vector<unsigned char> response = largeTransferHandler_(code, transfer_);
        // The response takes the place of the chunk's data and is cut to the same 1996 bytes.
        chunk.copy(20, response.data(), std::min<size_t>(response.size(), 1996));
    }
}

} // namespace Sim
