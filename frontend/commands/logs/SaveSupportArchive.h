// SAVESUPPORTARCHIVE: gathers in one folder tree named "Support" under a
// target folder the controllers' firmware logs, statistics, configuration
// reports, PHY and expander logs, SMART statistics, performance-mode
// parameters and internal logs, the library's debug files and the
// configuration XML, this program's event and error logs, and the logs of
// the sibling management tools installed on the host. It asks nothing,
// collects what it can, names each log it could not capture and each file
// it could not write whole (a full disk: the run then fails) and ends with
// a line that names the tree.
#pragma once

#include "frontend/commands/QelmFunction.h"
#include "frontend/commands/logs/SupportArchiveFiles.h"
#include "fsaapi/adapter/FsaSpmParameters.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class Adapter;
namespace Common {
class ReplacedFile;
}

// The controller flags the archive tests.

// The target folder (always ending in "/") and the sibling tools' install
// folder, as the user and the program name them (not yet placed under the
// kernel root).
extern std::string saveSupportPath;
extern std::string installPath;

class SaveSupportArchive : public QelmFunction {
public:
    static constexpr unsigned long LogBufferSize = 3145728;
    static constexpr const char* DefaultTarget = "/var/log/";
    static constexpr const char* DefaultInstallPath = "/usr/Pellmar/";

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // Sets saveSupportPath from the first kept word and returns it.
    const std::string& getPath();
    // One file copied; false when nothing was copied.
    bool copySupportLogFile(const std::string& from, const SupportArchive::ArchiveFile& to);

    // The parts of the archive.
    void getNexlorLogs(NexlorPlugin* library);
    void getVeldranLogs();
    void getCIMLogs();
    void getAgentLogs();
    void getGUILogs();

    // The per-controller collection: false when the run must end (a
    // second-family configuration report that could not be created).
    bool getFirmwareLogs(NexlorPlugin* library, unsigned long controllerIndex);
    // The internal logs of a controller that can extract them.
    void getBasecodeLogs(NexlorPlugin* library, unsigned long controllerIndex);
    // Writes one fetched log of the given kind under the per-controller
    // name.
    void saveFirmwareLogs(const std::string& kind, const std::string& name, const char* data, int format,
                          std::size_t length);
    // The merged SMART statistics of the controller's SATA and SAS drives.
    void getSmartStatsLogs(NexlorPlugin* library, unsigned long controllerIndex);
    // The performance-mode parameter file; false when nothing was written.
    bool PerfModeWriteInFile(Adapter* controller);

    // The kept argument words, in order.
    const std::vector<std::string>& keptWords() const { return words; }
    bool collectsAllParts() const { return allParts; }

private:
    // The collection, in the archive's folders held.
    int collect(NexlorPlugin* library);
    // A file in a part's folder, made first (when missing) in the
    // "Support" held: the folder held and the file's name in it, and its
    // full path (under the kernel root) for messages. No folder (-1) when
    // the path does not fit (its path empty then), or when the folder
    // cannot be had (a link stands in place of one of the archive's
    // folders, say): the file is then noted as not written, with that
    // reason, unless `named` is false (a copy whose source is missing).
    SupportArchive::ArchiveFile partFile(const char* folder, const std::string& file, bool named = true);
    // Where a path below the target folder is on disk: the default folder
    // is one of the system's log folders (under the kernel's root); a folder
    // the user named is used as given.
    std::string onDisk(const std::string& belowTarget) const;
    // The path a message names for a path below the target folder: where
    // the user finds it after the run (Platform::shownPath of onDisk).
    std::string shown(const std::string& belowTarget) const;
    // "Controller_<n>_<file>" of the current controller.
    std::string perController(const std::string& file) const;
    void copyInto(const char* folder, const std::string& source, const std::string& name);
    // Appends the source `from` to `to`; a source left out (a link or
    // anything but a regular file at its name) is said.
    void appendSource(const std::string& from, Common::ReplacedFile& to);
    // Says that the source `source` is left out of the archive, and why,
    // when `error` is such a refusal (SupportArchive::leftOut).
    void sayLeftOut(const std::string& source, int error);
    void copyMatching(const char* folder, const std::string& sourceFolder,
                      std::initializer_list<const char*> patterns);
    // The configuration report: false when its file could not be opened.
    bool writeConfigurationReport(Adapter* controller);
    // The PHY, expander and drive PHY logs: false when the controller has
    // no hard drive (the collection ends there).
    bool writePhyLog(Adapter* controller);
    void writeExpanderLogs(Adapter* controller);
    void writeDrivePhyLogs(Adapter* controller);
    void getPerformanceModeFile(NexlorPlugin* library, Adapter* controller);
    bool getSecondFamilyLogs(NexlorPlugin* library, Adapter* controller);
    void writeMonitorLog(Common::ReplacedFile& file, const char* data);
    // A file of the archive that could not be written whole: named on
    // standard output and counted, so that the run fails.
    void noteUnwritten(const std::string& path, int error);
    // Counts a file of the archive (by the path a message shows) among
    // those not written, once however many steps find it so.
    void countUnwritten(const std::string& shownPath);
    // A report file that did not open: its reason said (unless its path was
    // refused on the way, which said so) and the file counted.
    void unopenedReport(const std::string& path, int error, const std::string& shownName);
    // Puts the file in place; false (and noted) when it is not whole.
    bool keep(Common::ReplacedFile& file);
    // Writes the bytes as the file `to`; false (and noted) when they could
    // not all be written.
    bool saveBytes(const SupportArchive::ArchiveFile& to, const void* data, std::size_t length);
    void runNamedPart(NexlorPlugin* library, const std::string& word);

    std::vector<std::string> words;
    std::vector<std::string> unwritten;
    // "Support" and its part folders, held from their check to the end of
    // the run.
    SupportArchive::ArchiveFolders folders;
    bool allParts = true;
    unsigned long controllerIndex = 0;
    unsigned long controllerCount = 0;
    bool historyLog = false;
    int32_t perfMode = 0;
    PERF_MODE_PARAMS perfParams{};
};
