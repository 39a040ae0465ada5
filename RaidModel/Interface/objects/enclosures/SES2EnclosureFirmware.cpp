// The firmware download of an SES-2 enclosure processor through the
// Download Microcode Control page (0Eh), watched through the Download
// Microcode Status page: a raw image of one file for one enclosure
// product, a three-image package for another. What touches the device is
// reached through the class's device operations, which the back end
// implements. Progress goes to the standard error stream.
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include "RaidLib/commands/TfiReader.h"
#include "common/firmware/FirmwareImageFile.h"
#include "platform/Kernel.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Picks one of two download routines by the start of the model string and returns the outcome as a
// Ret. Both routines check the image file, insist on an idle download status, quiesce, send the
// image in packets of rising offset, and wait until the status leaves UpdatingStorage. After each
// packet and during the wait they go through askDownloadStatus, so what the enclosure reports
// decides whether the download goes on. File checks come before the quiesce, so a bad file ends
// the call before any packet is sent.
constexpr const char* RawImageProduct = "Tarvek";
// The length leaves out the terminator, so strncmp tests only a prefix and a model with further
// characters still matches. It must change together with the string.
constexpr size_t RawImageProductLength = 6;
constexpr const char* PackageProduct = "Dunmere S50";
constexpr size_t PackageProductLength = 11;

constexpr unsigned char PrimarySubenclosure = 0;
// Download microcode with offsets, save and activate.
constexpr unsigned char DownloadMode = 7;
constexpr unsigned long RawPacketSize = 512;
constexpr unsigned char RawBufferID = 2;
// An image of exactly this size is still accepted, because the check uses a greater-than test.
constexpr unsigned long RawImageLimit = 1048576;
constexpr unsigned long PackagePacketSize = 256;

// Download microcode status codes.
constexpr unsigned char NoDownload = 0x00;
constexpr unsigned char UpdatingStorage = 0x02;

// The package's images, in the order they are sent, and their buffers.
struct PackageImage {
    // Looked up through getImageIndex, so the order of the images inside the package file does not
    // matter.
    unsigned long type;
    unsigned char bufferID;
};
// Type 0x1012 goes first, to buffer 3, and 0x1010 last, to buffer 1. The loop in flashBrondoJBOD
// counts to a literal 3, so a new entry here needs that bound changed too.
constexpr PackageImage PackageImages[] = {{0x1012, 3}, {0x1011, 2}, {0x1010, 1}};

// The wait for the enclosure to finish writing its non-volatile storage.
constexpr uint64_t PollMicroseconds = 1000000;
// With one second of sleep per poll this allows about 15 minutes, plus the time the status
// requests take.
constexpr unsigned MaxPolls = 900;

constexpr int32_t NoImageFile = 28;
constexpr int32_t WrongSignature = 21;

// Both bounds are included. Codes outside the range, such as 0x01, let sendPacket go on; the final
// isFinished test judges them after the last packet.
bool isError(unsigned char status) { return status >= 0x80 && status <= 0x84; }

// Besides idle, three completion codes count as success, since an enclosure may report a finished
// download instead of dropping back to idle.
bool isFinished(unsigned char status)
{
    return status == NoDownload || status == 0x10 || status == 0x11 || status == 0x12;
}

// The return code is the same -10 for each device status; the raw status in UnsignedReturnValue
// tells them apart, so 0x82 arrives as 130.
Ret failedWith(unsigned char status)
{
    Ret result(-10);
    result.UnsignedReturnValue = status;
    return result;
}

// Used for package files only: -2 as the return code, with the API code giving the precise reason.
Ret parameterCheck(int32_t apiCode)
{
    Ret result(-2);
    result.APIReturnCode = apiCode;
    return result;
}

}  // namespace

Ret SES2EnclosureDevice::upgradeFirmware(const char* path, bool force)
{
    if (std::strncmp(model, RawImageProduct, RawImageProductLength) == 0)
        return flashSolvera(path, force);
    if (std::strncmp(model, PackageProduct, PackageProductLength) == 0)
        return flashBrondoJBOD(path, force);
    std::fprintf(stderr, "SES2EnclosureDevice::upgradeFirmware, not supported '%s'\n", model);
    return Ret(-1);
}

// Writes `failure` only when it returns false. `status` is overwritten either way, so a caller
// must not rely on its earlier value after a failed request.
bool SES2EnclosureDevice::askDownloadStatus(unsigned char& status, Ret& failure)
{
    unsigned char additional = 0;
    Ret answer = getDownloadMicrocodeStatus(PrimarySubenclosure, status, additional);
    if (answer.ReturnCode != 0) {
        failure = answer;
        return false;
    }
    return true;
}

// `offset` is the packet's place in the whole image and `imageLength` the size of that image, not
// of the packet. Ret(0) means only that no error code was reported; the download may still be in
// progress.
Ret SES2EnclosureDevice::sendPacket(unsigned char bufferID, const unsigned char* bytes,
                                    unsigned long count, unsigned long offset,
                                    unsigned long imageLength)
{
    Buffer packet(count, bytes);
    sendDownloadMicrocodeControlPage(PrimarySubenclosure, DownloadMode, bufferID, offset,
                                     imageLength, packet);
    // The status asked after the send decides, not the send's own answer.
    unsigned char status = 0;
    Ret failure(0);
    if (!askDownloadStatus(status, failure))
        return failure;
    return isError(status) ? failedWith(status) : Ret(0);
}

// Ret(0) says only that the status is no longer UpdatingStorage. The caller must still pass
// `status`, which holds the last answer, to isFinished.
Ret SES2EnclosureDevice::waitForDownloadEnd(unsigned char& status)
{
    Ret failure(0);
    if (!askDownloadStatus(status, failure))
        return failure;
    // The status is asked once before the first sleep, so a download that has already ended costs
    // no delay. A stuck enclosure gets 900 sleeps and 901 requests before -7 is returned.
    for (unsigned polls = 0; status == UpdatingStorage; ++polls) {
        if (polls == MaxPolls)
            return Ret(-7);
        Platform::current().sleepMicroseconds(PollMicroseconds);
        if (!askDownloadStatus(status, failure))
            return failure;
    }
    return Ret(0);
}

Ret SES2EnclosureDevice::flashSolvera(const char* path, bool)
{
    // A null pointer must not reach %s, so an empty string stands in for it.
    std::fprintf(stderr, "SES2EnclosureDevice::flashSolvera, %s\n", path != nullptr ? path : "");
    unsigned char status = 0;
    Ret failure(0);
    // The answer is not used; this call only leaves a status line in the trace. The check that
    // decides follows once the file is read.
    askDownloadStatus(status, failure);

    // The whole file is in memory before the first packet, so a read error cannot break off a
    // download half way. The inner scope ends the file object's life before the sending starts.
    std::vector<unsigned char> image;
    {
        FirmwareImageFile file(path);
        if (file.outcome() != FirmwareImageFile::Outcome::Opened || file.size() > RawImageLimit)
            return Ret(-2);
        image.resize(static_cast<size_t>(file.size()));
        if (!file.readAll(image.data()))
            return Ret(-2);
    }
    const size_t length = image.size();
    std::fprintf(stderr, "Bytes read from file = %d\n", static_cast<int>(length));

    if (!askDownloadStatus(status, failure))
        return failure;
    // Stricter than isFinished: a completion code such as 0x10 is refused here as well.
    if (status != NoDownload)
        return Ret(-6);
    Ret quiesced = quiesceForDownload(true);
    if (quiesced.ReturnCode != 0)
        return quiesced;

    // An image of 1300 bytes gives two full packets at offsets 0 and 512, and a runt of 276 bytes
    // at offset 1024.
    const unsigned long packets = length / RawPacketSize;
    for (unsigned long i = 0; i < packets; ++i) {
        const unsigned char* bytes = image.data() + RawPacketSize * i;
        std::fprintf(stderr, "Packet %d data (%d bytes):\n", static_cast<int>(i),
                     static_cast<int>(RawPacketSize));
        // The bytes go out raw, not as hexadecimal text, so the error stream carries binary data
        // here.
        std::fwrite(bytes, 1, RawPacketSize, stderr);
        std::fprintf(stderr, "\n\n");
        std::fprintf(stderr, "Sending download microcode control page\n");
        Ret sent = sendPacket(RawBufferID, bytes, RawPacketSize, RawPacketSize * i, length);
        if (sent.ReturnCode != 0)
            return sent;
    }
    const unsigned long runt = length % RawPacketSize;
    // An image that is an exact multiple of the packet size has no runt, and no empty packet is
    // sent.
    if (runt != 0) {
        const unsigned char* bytes = image.data() + RawPacketSize * packets;
        std::fprintf(stderr, "Runt packet data (%d bytes):\n", static_cast<int>(runt));
        std::fwrite(bytes, 1, runt, stderr);
        std::fprintf(stderr, "\n\n");
        std::fprintf(stderr, "Sending download microcode control page, runt size = %d\n",
                     static_cast<int>(runt));
        Ret sent = sendPacket(RawBufferID, bytes, runt, RawPacketSize * packets, length);
        if (sent.ReturnCode != 0)
            return sent;
    }

    std::fprintf(stderr, "Download finished\n");
    Ret waited = waitForDownloadEnd(status);
    if (waited.ReturnCode != 0)
        return waited;
    if (!isFinished(status))
        return failedWith(status);
    // The answer is ignored, so trouble in ending the quiesce does not turn a finished download
    // into a failure.
    quiesceForDownload(false);
    return Ret(0);
}

// Each image is a full download of its own, with idle check, quiesce, packets and wait. A failure
// at a later image returns at once and does not undo the ones already sent.
Ret SES2EnclosureDevice::flashBrondoJBOD(const char* path, bool)
{
    std::fprintf(stderr, "SES2EnclosureDevice::flashBrondoJBOD, %s\n",
                 path != nullptr ? path : "");
    unsigned char status = 0;
    Ret failure(0);
    askDownloadStatus(status, failure);

    TfiReader package(path);
    if (package.getImage() == nullptr)
        return parameterCheck(NoImageFile);
    if (std::memcmp(package.getHeaderSignature(), TfiReader::Signature,
                    TfiReader::SignatureCompared) != 0)
        return parameterCheck(WrongSignature);
    // The level is compared as text over at most eight characters, so "0099" sorts below "0100"
    // but "9" sorts above "10". Vendor and model need to agree only in their first four
    // characters.
    if (std::strncmp(firmwareLevel, package.getMinDeviceVersionToUpgradeFrom(), 8) < 0 ||
        std::strncmp(package.getVendorID(), vendor, 4) != 0 ||
        std::strncmp(package.getDeviceID(), model, 4) != 0)
        return Ret(-2);
    if (package.getImageCount() < 3)
        return Ret(-10);

    unsigned skipped = 0;
    for (size_t position = 0; position < 3; ++position) {
        const PackageImage& kind = PackageImages[position];
        const long index = package.getImageIndex(kind.type);
        if (index == TfiReader::NoImage)
            return Ret(-10);
        const int i = static_cast<int>(index);
        const uint32_t rule = package.getImageRule(i);
        // Tested before bit 0, because that bit is also set in this value and would otherwise lead
        // to the version comparison.
        if (rule == 0x7fffffff)
            continue;
        // With bit 0 set, an image is left out when the package's version sorts below the current
        // level in the first four characters; an equal version is sent. With the bit clear no
        // version is compared.
        if ((rule & 1) != 0 && std::strncmp(package.getDeviceVersion(), firmwareLevel, 4) < 0) {
            std::fprintf(stderr,
                         "Image rules and device versions for image %d is not compatiable with "
                         "current Firmware level \n",
                         static_cast<int>(position));
            ++skipped;
            continue;
        }
        const unsigned char* image = package.getImage(i);
        if (image == nullptr)
            return Ret(-10);
        const unsigned long length = package.getImageLength(i);
        // A length of 600 gives two packets of 256 bytes and a rest of 88 sent at offset 512.
        const unsigned long packets = length / PackagePacketSize;
        const unsigned long rest = length % PackagePacketSize;

        Ret asked(0);
        if (!askDownloadStatus(status, asked)) {
            std::fprintf(stderr, "Bad status command return: %d\n",
                         static_cast<int>(asked.ReturnCode));
            return asked;
        }
        if (status != NoDownload)
            return Ret(-6);
        Ret quiesced = quiesceForDownload(true);
        if (quiesced.ReturnCode != 0)
            return quiesced;

        for (unsigned long j = 0; j < packets; ++j) {
            const unsigned char* bytes = image + PackagePacketSize * j;
            // The casts match the %d and %x conversions. On a 64-bit platform the printed pointer
            // keeps only its low 32 bits, which serves for tracing alone.
            std::fprintf(stderr,
                         "Sending packet %d[of %d] data, dataPtr %x  (%d bytes) offset %d, "
                         "imageSize %d \n",
                         static_cast<int>(j), static_cast<int>(packets),
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(bytes)),
                         static_cast<int>(PackagePacketSize),
                         static_cast<int>(PackagePacketSize * j), static_cast<int>(length));
            Ret sent = sendPacket(kind.bufferID, bytes, PackagePacketSize, PackagePacketSize * j,
                                  length);
            if (sent.ReturnCode != 0)
                return sent;
        }
        if (rest != 0) {
            Ret sent = sendPacket(kind.bufferID, image + PackagePacketSize * packets, rest,
                                  PackagePacketSize * packets, length);
            if (sent.ReturnCode != 0)
                return sent;
        }
        Ret waited = waitForDownloadEnd(status);
        if (waited.ReturnCode != 0)
            return waited;
        if (!isFinished(status)) {
            std::fprintf(stderr, "Download failed: status = %d\n", static_cast<int>(status));
            return failedWith(status);
        }
        // Ended for each image, since the next pass asks for idle and quiesces again.
        quiesceForDownload(false);
    }
    if (skipped != 0)
        std::fprintf(stderr, "Downloaded %u of %u images\n", 3u - skipped, 3u);
    else
        std::fprintf(stderr, "Download of all images successful\n");
    return Ret(0);
}
