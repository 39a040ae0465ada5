// Mode EFh: the image in mode 0Eh (binary pieces of 4096 bytes, or whole
// S-records for products whose images are text), then, when the caller
// decides on it, the activating reset (mode 0Fh) and, after the caller's
// wait, the search for the processor among its controller's enclosure
// processors. Where the processor is (its world-wide id, port and box, and
// those of its redundant path) is recorded when the worker is built, so it
// can be recognised after the reset even when its id changed.
#pragma once

#include "operations/flash/enclosures/SEPFlashThreadable.h"

namespace Operations {

struct SepIdentity;

class ModeEFSEPFlashThreadable : public SEPFlashThreadable {
public:
    ModeEFSEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                             unsigned char* imageBuffer, unsigned int imageSize, bool behindController);

    // The pause of the processor's activity, then the download.
    void operator()() override;
    // The download alone; neither pauses nor resumes.
    void Flash() override;
    // After a good download the result becomes the reset's; after a flash
    // error the reset is sent and only logged. Nothing after other failures.
    void Reset() override;
    // One pass over the controller's enclosure processors; a processor not
    // found turns a good result into the flash-error status and marks bit
    // 31 of "ATTR_NAME_ADDITIONAL_STATUS".
    void Ping() override;

    // The location of the log lines: port (or the alternate port), a colon
    // and the box (or the alternate box).
    std::string location() const;

private:
    // The processor answering `found` is this one.
    bool isThisProcessor(const SepIdentity& found) const;

    Schema::SEP* m_pSep;
    std::string m_wwid;
    float m_firmwareVersion = 0;
    std::string m_port;
    std::string m_alternatePort;
    uint8_t m_box = 0;
    uint8_t m_alternateBox = 0;
    // Taken at construction: the image goes out as binary pieces.
    bool m_binaryImage = false;
    bool m_productTextMatch = false;
    bool m_shiftedAddress = false;
};

} // namespace Operations
