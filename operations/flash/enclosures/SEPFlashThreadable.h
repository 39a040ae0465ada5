// The download of one firmware image into one enclosure processor (SEP),
// by the download mode of its product: WRITE BUFFER mode 07h, mode 0Eh, or
// mode 0Eh followed by an activating reset with mode 0Fh after which the
// processor is found again among its controller's devices (mode EFh, in
// ModeEFSEPFlashThreadable.h). A worker is driven on the performing thread
// or given to a thread as its body; every outcome lands in its result.
//
// What a worker needs of the device tree (the processor's unique id, its
// transports, its place) is taken when it is built, on the performing
// thread, so that the body run on a worker thread reads no attribute set
// that other threads may read at the same time. The image is the caller's
// and is only read.
#pragma once

#include "common/containers/SharedPtr.h"
#include "common/synchronization/Thread.h"
#include "core/attributes/AttributePublisher.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "schema/enclosures/SEP.h"

#include <cstdint>
#include <string>

class FlashSESFirmware;

namespace Operations {

// The download's result is the flash-error status.
bool isFlashError(const Core::OperationReturn& result);

class SEPFlashThreadable : public Common::Synchronization::Threadable, public Core::AttributePublisher {
public:
    SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                       unsigned char* imageBuffer, unsigned int imageSize, bool behindController);
    ~SEPFlashThreadable() override = default;

    // The thread body: the download.
    void operator()() override { Flash(); }
    void OnThreadExit() override {}
    // The processor's own activity, on a host bus adapter only (CSMI);
    // behind a controller the run pauses the controller instead. A pause
    // the adapter refused keeps the worker from downloading: its flash
    // fails without sending anything.
    virtual void PauseDeviceActivity();
    virtual void Flash() = 0;
    virtual void Reset() {}
    virtual void Ping() {}
    virtual void ResumeDeviceActivity();

    const Core::OperationReturn& result() const { return m_result; }
    // A worker whose thread could not be started did not flash: its result
    // becomes a failure naming its processor.
    void markNotStarted();

protected:
    // Sends `download` to the processor into `into`; a worker that has no
    // processor fails without sending.
    void send(FlashSESFirmware& download, Core::OperationReturn& into);
    // "ATTR_NAME_UNIQUE_ID" of the processor into the result, when known.
    void publishUniqueId();
    // Refuses, before anything is sent, an image or piece size the WRITE
    // BUFFER fields cannot carry: the result names the argument; true when
    // refused.
    bool refused(bool pieces, uint32_t pieceSize);
    // After a pause of the processor's activity that was refused: the
    // result becomes a failure naming the processor; true then.
    bool stoppedByRefusedPause();
    // The chunked download of modes 07h and 0Eh, enclosed in the pause and
    // the resume of the processor's activity.
    void flashWithOffsets(unsigned type, uint32_t pieceSize);

    Core::OperationReturn m_result;
    Common::shared_ptr<Core::Device> m_device;
    std::string m_productId;
    unsigned char* m_imageBuffer;
    uint32_t m_imageSize;
    bool m_behindController;
    // Taken at construction.
    Schema::SEP* m_sep;
    std::string m_uniqueId;
    bool m_pauseRefused = false;
};

// Mode 07h: the image in pieces of 4096 bytes with their offsets.
class Mode7SEPFlashThreadable : public SEPFlashThreadable {
public:
    Mode7SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                            unsigned char* imageBuffer, unsigned int imageSize, bool behindController);
    void Flash() override;
};

// Mode 0Eh: the image in pieces of the product's transfer size.
class ModeESEPFlashThreadable : public SEPFlashThreadable {
public:
    ModeESEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                            unsigned char* imageBuffer, unsigned int imageSize, bool behindController,
                            uint32_t transferSize);
    void Flash() override;

private:
    uint32_t m_transferSize;
};

} // namespace Operations
