// IMAGEUPDATE: a firmware image file downloaded to one hard drive (SATA or
// SAS) or tape drive in chunks of a chosen size, with a download mode; on
// a first-family controller the drive is quiesced around the download and
// a rescan may follow.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>

class Adapter;
class HardDrive;
class PhysicalDevice;
class NexlorPlugin;

class ImageUpdate : public QelmFunction {
public:
    static constexpr int32_t Unset = 0x7FFFFFFF;
    static constexpr std::size_t MaxPathLength = 511;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int32_t chunk() const { return chunkSize; }
    const std::string& path() const { return imagePath; }
    int32_t downloadMode() const { return mode; }
    int32_t buffer() const { return bufferId; }
    bool quiesceSkipped() const { return noquiesce; }
    bool rescanAfter() const { return rescan; }

private:
    int updateHardDrive(NexlorPlugin* library, Adapter* controller, HardDrive* drive);
    int updateTapeDrive(NexlorPlugin* library, Adapter* controller, PhysicalDevice* tape);
    // The chunk-size check against the controller's pass-through limit.
    bool chunkFits(Adapter* controller) const;
    // Whether the image names a regular file; the named refusal is
    // printed when it does not.
    bool imageIsRegularFile() const;
    // The image read into the device's buffer: 0, or the command's outcome
    // when it failed (1 after a named refusal of the file, 5 otherwise).
    int readImage(PhysicalDevice* device) const;
    void rescanIfAsked(NexlorPlugin* library, Adapter* controller) const;
    void printSucceeded(Adapter* controller) const;

    bool deviceGiven = false;
    int32_t channel = Unset;
    int32_t device = Unset;
    int32_t chunkSize = 0;
    std::string imagePath;
    int32_t mode = -1;
    bool modeGiven = false;
    int32_t bufferId = Unset;
    bool bufferGiven = false;
    bool noquiesce = false;
    bool rescan = false;
};
