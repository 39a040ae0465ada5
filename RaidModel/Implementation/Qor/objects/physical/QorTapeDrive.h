// A tape drive on a controller channel, made from firmware-API data while a
// firmware-API controller builds its children, or from a framework tape
// drive device of a framework-family controller. Pass-through and blinking
// go to its attachment record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachedDevice.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "common/containers/SharedPtr.h"

#include <cstdint>
#include <string>

class QorAdapter;

namespace Core {
class Device;
}

class QorTapeDrive : public TapeDrive, public QorAttachedDevice {
public:
    // State a framework tape drive takes when its status is not OK.
    static constexpr int FrameworkStatusNotOk = 20;

    // A drive of a firmware-API controller; the caller adds it to the
    // channel and builds its attachment record.
    QorTapeDrive(QorAdapter* controller, Channel* channel, unsigned long deviceID);
    // A drive from a framework tape-drive device, with its attachment.
    QorTapeDrive(QorAdapter* controller, Channel* channel, Common::shared_ptr<Core::Device> device,
                 unsigned long deviceID);
    // The tape-drive part, enclosure, slot and the SCSI fields; no
    // framework device, text or controller object.
    QorTapeDrive(const QorTapeDrive& other);
    QorTapeDrive& operator=(const QorTapeDrive&) = delete;
    ~QorTapeDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;

    Ret scsiPassThruCommand(SCSICommand& command) override;
    virtual Ret identifyDevice(bool blink);
    using TapeDrive::identifyDevice;

    Common::shared_ptr<Core::Device> frameworkCommandDevice() const override { return m_pDevice; }

    QorAdapter* getQorAdapter() const { return m_pQorAdapter; }
    const std::string& getUniqueId() const { return m_uniqueId; }

    uint64_t scsiID = 0;
    uint64_t scsiLUN = 0;
    uint64_t scsiDeviceType = 0;

protected:
    // The framework's tape flash operation with the buffer mode and buffer
    // ID given or (255) chosen from the operation's capability.
    Ret flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId) override;

private:
    QorAdapter* m_pQorAdapter = nullptr;
    Common::shared_ptr<Core::Device> m_pDevice;
    std::string m_uniqueId;
};
