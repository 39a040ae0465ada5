// The deferred drive-firmware package (DDFF) a controller applies to a
// drive at its next reboot: a header, a status block, a request block that
// names the device and the firmware, a list of instruction records (SCSI
// commands and controller actions the controller runs against the drive)
// and a data area that holds the image. Fendrel builds the package in
// memory with its four CRCs, and renders any package, or the controller's
// status read-back of one, as a text dump for the debug log.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Operations {

class Fendrel {
public:
    // --- the instruction records
    class InstructionInterface {
    public:
        virtual ~InstructionInterface() = default;
        // The 40-byte record filled from the fields; null for an empty
        // instruction.
        virtual const unsigned char* getInstruction() = 0;
        // 40 when the instruction has content, else 0.
        virtual uint32_t getInstructionSize() const = 0;
        // Zeroes every field but the tag, and the record.
        virtual void reset();

        uint8_t bTag = 0;
        uint8_t bTimeout = 0;
        uint16_t wFlags = 0;
        uint32_t dwDataOffset = 0;
        uint32_t dwDataLength = 0;
        uint16_t wRepeatCount = 0;
        uint16_t wRepeatDelay = 0;

    protected:
        explicit InstructionInterface(uint8_t tag) : bTag(tag) {}
        InstructionInterface(const InstructionInterface& other);
        InstructionInterface& operator=(const InstructionInterface& other);
        // The record, zeroed, with the common fields in place.
        unsigned char* renderCommon();
        void zeroRecord();

    private:
        std::unique_ptr<std::array<unsigned char, 40>> m_record;
    };

    class ScsiInstruction : public InstructionInterface {
    public:
        ScsiInstruction();
        const unsigned char* getInstruction() override;
        uint32_t getInstructionSize() const override;
        void reset() override;
        // Clears this kind's own fields.
        virtual void zero();
        // Stores the CDB (at most 16 bytes) and zeroes the rest.
        void setCdb(const unsigned char* cdb, uint8_t length);

        std::array<unsigned char, 16> bCDB{};
        uint8_t bCDBLength = 0;
        uint8_t bKey = 0;
        uint8_t bASC = 0;
        uint8_t bASCQ = 0;
        uint32_t dwSCSIParameterFlags = 0;
    };

    class CtrlInstruction : public InstructionInterface {
    public:
        CtrlInstruction();
        const unsigned char* getInstruction() override;
        uint32_t getInstructionSize() const override;
        void reset() override;
        // Sets the command byte; a different command drops the parameters.
        virtual void setCmd(uint8_t command);
        virtual void zero();
        virtual void purgeParams();
        // Appends parameter bytes while the 15 places last.
        void addParams(const unsigned char* bytes, uint8_t count);

        uint8_t bCommandLength = 0;
        uint8_t bCommand = 0;
        std::array<unsigned char, 15> bParameters{};
        uint8_t parameterCount = 0;
    };

    class RequestSenseInstruction : public ScsiInstruction {
    public:
        RequestSenseInstruction(uint8_t allocationLength, bool descriptorFormat);
    };
    // One WRITE BUFFER of min(chunk, remaining) image bytes at `offset`:
    // the counters move on by that length, which comes back in `chunk`.
    class WriteBufferInstruction : public ScsiInstruction {
    public:
        WriteBufferInstruction(uint8_t mode, uint64_t& chunk, uint64_t& offset, uint64_t& remaining);
    };
    class StartStopUnitInstruction : public ScsiInstruction {
    public:
        StartStopUnitInstruction();
    };
    class TestUnitReadyInstruction : public ScsiInstruction {
    public:
        TestUnitReadyInstruction();
    };
    class CtrlSleepInstruction : public CtrlInstruction {
    public:
        explicit CtrlSleepInstruction(uint16_t time);
    };
    class CtrlBusDeviceResetInstruction : public CtrlInstruction {
    public:
        CtrlBusDeviceResetInstruction();
    };

    // --- the package
    Fendrel() = default;
    virtual ~Fendrel() = default;
    Fendrel(const Fendrel&) = delete;
    Fendrel& operator=(const Fendrel&) = delete;

    // Why a package cannot describe an image: its records' chunk size, or
    // the image itself (a WRITE BUFFER offset or length of 24 bits or more).
    enum class Limit { None, ChunkSize, ImageSize };
    static Limit undescribable(uint64_t imageSize, int mode, uint64_t chunkSize);

    // Builds the whole package for `device`; false, with no package, when
    // the image cannot be described (undescribable).
    virtual bool build(Common::shared_ptr<Core::Device> device, const unsigned char* image, uint64_t imageSize,
                       int mode, bool flashOption, uint64_t chunkSize);
    const unsigned char* get() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    uint32_t size() const { return static_cast<uint32_t>(m_buffer.size()); }

    // The dump of the built package, or of any package or status read-back.
    std::string dump() const;
    static std::string dump(const unsigned char* data, std::size_t length);
    // The hexadecimal table of one byte range.
    static std::string dumpBuffer(const unsigned char* data, std::size_t length);

    std::string getNonEmptyAttr(const char* name) const;
    // Appends the instruction; the package owns it.
    void addInstruction(InstructionInterface* instruction);
    // Frees the package and every instruction.
    void clear();
    // clear, then a zeroed package of the fixed blocks.
    void reset();

    virtual std::string getComponentName() const;

protected:
    virtual void buildDDFFHeader();
    virtual void buildDDFFStatus();
    virtual void buildDDFFRequest(bool flashOption);
    virtual void buildInstructions(const unsigned char* image, uint64_t imageSize, int mode, bool flashOption,
                                   uint64_t chunkSize);
    virtual std::string getDeviceModel() const { return ""; }
    virtual std::string getDeviceFirmwareVersion() const { return ""; }
    virtual std::string getDeviceSerialNumber() const { return ""; }
    virtual std::string getUpdateEngine() const { return ""; }
    virtual std::string getTargetFirmwareVersion() const { return getDeviceFirmwareVersion(); }

    Common::shared_ptr<Core::Device> m_device;
    uint32_t m_dataOffset = 0; // the running offset into the data area
    uint32_t m_imageStart = 0; // where the image starts in the data area

private:
    void setRequestDateTime();
    void setFlashOptions(bool flashOption);
    void reallocForDataAndInstructions();
    void fillInstructions();
    void fillFirmwareImage(const unsigned char* image, uint64_t imageSize);
    void setCrcFields();
    // Fills `width` bytes at `offset` with `fill`, then copies the text's
    // first characters over them.
    void copyStr(std::size_t offset, std::size_t width, const std::string& text, unsigned char fill = ' ');

    std::vector<std::unique_ptr<InstructionInterface>> m_instructions;
    std::vector<unsigned char> m_buffer;
};

} // namespace Operations
