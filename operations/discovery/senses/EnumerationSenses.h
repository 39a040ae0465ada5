// The controller senses that the discoveries of one re-enumeration share:
// the identify answer and the per-logical-drive configuration, status and
// original configuration a controller gave. Array discovery, the physical-
// drive discovery of the controller and that of each of its drive cages
// all walk the same logical drives; within one run the first walk reads
// them and the later ones take the kept answers, so the commands of a run
// grow with the logical drives, not with their product with the cages.
//
// The controller's physical-device report is shared the same way: the
// drive, tape, enclosure processor, expander and external controller
// discoveries of the controller and of each of its enclosures and cages
// take the report the first of them asked for.
//
// Answers are kept per run (the operation context a re-enumeration hands
// its operations; an operation performed outside one keeps nothing) and per
// controller, only when the sense succeeded, and are dropped as soon as any
// BMIC or SCSI command that writes or moves no data has gone out since, and
// when the run ends.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"
#include "core/operations/OperationContext.h"
#include "core/operations/OperationReturn.h"
#include "schema/devices/DeviceCommandReturn.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

class BMICDevice;
class ConcreteSCSIDevice;
class PhysicalDeviceIterator;

namespace Core {
class Device;
class DeviceOperation;
} // namespace Core

namespace Operations {

class EnumerationSenses {
public:
    // Nothing is kept: every sense goes to the controller.
    EnumerationSenses() = default;
    // The senses of `controller` in the run performing `operation`; keeps
    // nothing when the operation runs outside a re-enumeration or there is
    // no controller.
    EnumerationSenses(const Core::DeviceOperation& operation, const Core::Device* controller);

    // The kept answer for `key` (the command's opcode and its unit).
    bool recall(uint32_t key, std::string& answer) const;
    // Fills `payload` with the kept answer for `key`, copied once: into the
    // payload's own storage when it has the answer's size (a command's
    // payload mostly does), else into a byte buffer of that size; false, and
    // `payload` as it was, when none is kept.
    template <class Payload>
    bool recallInto(uint32_t key, Common::copy_ptr<Payload>& payload) const
    {
        return recallBytes(key, &payloadStorage<Payload>, &payload);
    }
    // Makes `payload` hold those bytes and nothing else: copied into its own
    // storage when it has that size, else into a byte buffer of that size.
    template <class Payload>
    static void copyInto(Common::copy_ptr<Payload>& payload, const void* bytes, std::size_t size)
    {
        if (!payload || payload.size() != size)
            payload.resize(size);
        if (size != 0)
            std::memcpy(payload.bytes(), bytes, size);
    }
    void remember(uint32_t key, const unsigned char* bytes, std::size_t size) const;

    // The physical devices `adapter` reports. The first discovery of a run
    // asks the adapter; the later ones of the same run take that report,
    // kept and dropped with the senses. Whatever masked devices one of them
    // adds stay its own.
    PhysicalDeviceIterator physicalDevices(ConcreteSCSIDevice& adapter) const;

    // Runs `command`, a sense of `Trait` for unit `unit`, as
    // DeviceCommandReturn::executeCommand does, or takes the answer this run
    // already had for it.
    template <class Trait, class Command>
    bool execute(Command& command, BMICDevice& bmic, uint16_t unit, Core::OperationReturn& result) const
    {
        if (!result)
            return false;
        if (recallInto(keyOf<Trait>(unit), command.payload))
            return true;
        return send<Trait>(command, bmic, unit, result);
    }
    // Runs `command` as execute does when no answer is kept, and keeps its
    // answer: for a caller that has just looked for one.
    template <class Trait, class Command>
    bool send(Command& command, BMICDevice& bmic, uint16_t unit, Core::OperationReturn& result) const
    {
        if (!result)
            return false;
        const bool good = DeviceCommandReturn::executeCommand(command, bmic, result);
        if (good)
            remember(keyOf<Trait>(unit), command.payload.bytes(), command.payload.size());
        return good;
    }

    // The key of a BMIC sense of `Trait`: its opcode and the unit it names.
    template <class Trait>
    static uint32_t keyOf(uint16_t unit)
    {
        return uint32_t(Trait::code) << 16 | unit;
    }
    // A key no sense takes, for something worked out from the kept senses
    // alone (`kind` names what, `unit` a unit or limit it rests on): it is
    // kept and dropped with the senses it came from.
    static uint32_t derivedKey(uint8_t kind, uint16_t unit)
    {
        return DerivedKeys | uint32_t(kind) << 16 | unit;
    }

private:
    // Storage of `size` bytes for a recalled answer: `context` is the
    // payload to fill.
    using Storage = unsigned char* (*)(void* context, std::size_t size);
    template <class Payload>
    static unsigned char* payloadStorage(void* context, std::size_t size)
    {
        auto& payload = *static_cast<Common::copy_ptr<Payload>*>(context);
        if (!payload || payload.size() != size)
            payload.resize(size);
        return payload.bytes();
    }
    // The kept answer for `key` written to the storage `storage` gives for
    // its size; false when none is kept.
    bool recallBytes(uint32_t key, Storage storage, void* context) const;

    // Above every opcode's key.
    static constexpr uint32_t DerivedKeys = 0x01000000u;

    // Empty outside a run (an empty shared pointer would make a count
    // block of its own for every sense of every drive).
    std::optional<Common::shared_ptr<Core::OperationContext>> m_run;
    // The controller's key text as the controller keeps it (shared, not
    // copied: every drive's every operation names its controller); the
    // text itself is copied only where the key is no text value.
    Core::AttributeValue m_controllerKey;
    std::string m_controllerCopy;
    const std::string& controllerText() const;
};

} // namespace Operations
