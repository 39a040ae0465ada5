// One configuration playback on the live QorSystem: the phases that apply
// a saved controller to the live controller of the same number (controller
// settings, arrays and logical drives, drive settings, matching drives by
// enclosure and slot), the force option's passing over of failures, and
// the playback log's line formats. The working state lives in the system.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackCounterparts.h"

#include <cstdint>
#include <stdexcept>
#include <string>

class Adapter;
class QorSystem;
class System;

class QorPlayback {
public:
    QorPlayback(QorSystem& system, System& saved, System& live, Ret& result)
        : system_(system), saved_(saved), live_(live), result_(result)
    {
    }

    // --- the shapes of the saved file no controller of the family it is
    // played on makes (a level, member count, RAID volume, size unit or
    // block size SAVECONFIG never writes), found for every saved
    // controller before the first change: false (each traced) when the
    // file holds one, under any force option; the file is then refused
    // whole, as one the reader refuses. ---
    bool shapesCanBeMade();
    // --- the saved controllers held against the live ones they are played
    // on, before the first change: settings and drive settings their
    // setters take (alarm state, functional mode, copy back, JBODs, a
    // framework array's dedicated spare), and the firmware-API logical
    // drives (members on records no other one holds, block sizes, sizes
    // made, a RAID volume's legs of one level it takes and of names the
    // adapter keeps): false (each traced) when one cannot be played as
    // saved; the file is then refused whole, as such a shape is. ---
    bool fitsLiveControllers();
    // What the playback throws, its log closed, for such a file.
    struct ShapeRefused : std::runtime_error {
        ShapeRefused() : std::runtime_error("saved configuration of a shape no controller makes") {}
    };

    // --- the checks that need no controller's answer, made for every
    // saved controller before the first change: false (the result -1 and
    // the failures' lines logged) when one fails that the force option
    // does not pass over, so that such a file changes nothing. Passed,
    // nothing is logged: the phases make each check again at its own
    // step and log a failure passed over there. ---
    bool checkBeforeChanges();
    // The saved controller at `index` in the saved order has a live
    // controller of its own: one of its number, which no saved controller
    // before it has.
    bool hasLiveOfItsOwn(unsigned long index) const;
    // The lines of the checks' failures.
    void lineNoLiveOfItsOwn(const Adapter& saved);
    void lineDriveCountDiffers(uint64_t controller);
    void lineDriveNotFound(uint64_t controller, uint64_t device);
    void lineNoMembers(uint64_t controller, uint64_t logical);

    // --- phases; each answers false when the playback stops, with the
    // reason in the result ---
    bool applyFirstSettings(Adapter& saved, Adapter& live);
    bool applySecondSettings(Adapter& saved, Adapter& live);
    // The saved arrays (framework family) or logical drives (firmware API)
    // on the live controller with the saved controller's number: its
    // newest object, since a rebuild adds one after the older ones.
    bool createArrays(Adapter& saved);
    bool createLogicalDrives(Adapter& saved);
    // The live controller `controller` held logical drives and none was
    // made: the saved drives stand for the live ones of their numbers.
    void keptLogicalDrives(uint64_t controller) { madeLogicalDrives_.keptAsTheyWere(controller); }
    bool applyDriveSettings(Adapter& saved, Adapter& live);
    bool placeDrivesBySlot();

    // A failure: passed over (retFlag set, true) when the force option in
    // force is one of those that pass it, else false.
    bool passOver(bool underForceAll, bool underLogicalSize);
    // The same without setting retFlag.
    bool passesOver(bool underForceAll, bool underLogicalSize) const;

    // --- the log: a time stamp, three blanks and the line; each with its
    // debug line (`debug` null: the log text) ---
    void lineF1(const char* text, const char* debug = nullptr);
    void lineF2(uint64_t controller, const char* text, bool blankBeforeEnd, const char* debug = nullptr);
    void lineF3(const char* text, uint64_t controller, const char* debug = nullptr);
    void lineF4(uint64_t controller, const char* kind, uint64_t object, const char* text, bool blankBeforeEnd,
                const char* debug = nullptr);
    void lineF5(uint64_t controller, uint64_t volume, uint64_t secondLevel, const char* text,
                const char* debug = nullptr);
    void lineF6(uint64_t controller, uint64_t array, uint64_t device, const char* text, const char* debug = nullptr);
    void lineF7(uint64_t controller, const char* first, const char* live, const char* second, const char* saved,
                const char* debug);
    // A line of a format of its own, already built after the stamp.
    void lineAfterStamp(const std::string& rest, const std::string& debug);

    Ret& result() { return result_; }
    QorSystem& system() { return system_; }

private:
    const char* stamp();
    void debugLine(const std::string& text);

    QorSystem& system_;
    System& saved_;
    System& live_;
    Ret& result_;
    // The live logical drives standing for the saved ones, for the
    // dedicated spares the drive settings give them. (A framework
    // controller numbers its arrays again as logical drives are made on
    // them: a live array is found by its members when its spare is made.)
    QorPlaybackCounterparts madeLogicalDrives_;
};
