// The report job: one generation (on a thread of its own or on the
// caller's), its progress and cancel, and the zip archive built in memory
// afterwards from the renderings, the controllers' serial-output logs and
// crash dumps, closed by a checksum member.
#pragma once

#include "common/streams/OutputStream.h"
#include "common/compression/ZipInMemoryFile.h"
#include "diaglib/report/CReportGenerator.h"
#include "diaglib/report/KWTStateReporter.h"

#include <atomic>
#include <mutex>
#include <string>

namespace KVXSDL_PRIVATE {

// Guards the progress values of every report job.
extern std::mutex KWTReportStatusMutex;

class SDReportHelper : public KWTStateReporter {
public:
    using Completion = void (*)(void* data);

    SDReportHelper();
    virtual ~SDReportHelper();
    SDReportHelper(const SDReportHelper&) = delete;
    SDReportHelper& operator=(const SDReportHelper&) = delete;

    // Starts a job. A threaded start while a job runs is refused without a
    // word, and so is an inline start: the tree and the archive belong to
    // the running job. When no thread can be started the job ends at once
    // (idle again, no callback).
    void GenerateReport(const std::string& ids, bool skipChildren, bool ssdOnly, bool buildArchive, bool threaded,
                        Completion callback, void* callbackData);
    // Runs the job of the record to its end and frees the record.
    static void GenerateReportThreadFunc(void* record);

    bool ProgressReportingCallback(int controllerCount, int controllerDevicesDone, int controllerDeviceTotal,
                                   std::string controllerName, int reportDevicesDone, int reportDeviceTotal,
                                   std::string progressText) override;
    void GetReportStatus(std::string& progressText, std::string& controllerName, long long& controllerDevicesDone,
                         long long& controllerDeviceTotal, long long& reportDevicesDone,
                         long long& reportDeviceTotal) const;
    void CancelReport();
    // Closes the archive when still open, then writes its bytes (nothing
    // when there is none).
    Common::OutputStream& GetCompleteReportContents(Common::OutputStream& stream);
    void AddDataStreamToCompleteReport(const std::string& name, const long* time,
                                       const Common::Compression::_ZipDataStream& content, void* handle);

    // Takes the next item off a comma-separated list.
    static void LoopControllerList(bool& more, std::string& list, std::string& item);
    // Reads folder + "/" + name whole into a new buffer (new[]) that the
    // caller frees; false when the file cannot be opened.
    static bool ReadFileToMemory(const std::string& folder, const std::string& name,
                                 Common::Compression::_ZipDataStream& stream);
    // The serial-output log and its older copy of the device with the id;
    // false (folder empty) when it has no usable slot.
    static bool GetSOBLogLocation(const std::string& id, std::string& folder, std::string& name,
                                  std::string& oldName);

    bool jobRunningNow() const { return jobRunning; }
    bool reportGeneratedNow() const { return reportGenerated; }
    bool keepGoingNow() const { return keepGoing; }

    CReportGenerator generator;

private:
    struct JobRecord;
    void runJob(JobRecord& job);
    void buildArchive(const std::string& ids, bool ssdOnly, long reportTime);
    void addMember(const std::string& name, const long* time, const Common::Compression::_ZipDataStream& content,
                   std::string& checksums);
    void addSerialLogs(const std::string& ids, const long* time, std::string& checksums);
    void addCrashDumps(const std::string& ids, const long* time, std::string& checksums);

    int controllerCount = 0;
    std::string progressText;
    std::string controllerName;
    int controllerDevicesDone = 0;
    int controllerDeviceTotal = 0;
    int reportDevicesDone = 0;
    int reportDeviceTotal = 0;
    std::atomic<bool> jobRunning{false};
    std::atomic<bool> reportGenerated{false};
    std::atomic<bool> keepGoing{true};
    Common::Compression::_ZipInMemoryFile archiveFile;
    void* archiveHandle = nullptr;
};

// The member's checksum line: name, length and Adler-32, each number as 8
// upper-case hexadecimal digits, then ";" CR LF.
std::string GetChecksumStringForFileStream(const std::string& name,
                                           const Common::Compression::_ZipDataStream& content);

// The name of a controller's crash-dump member; bytes of the slot or
// serial number that would act as a path separator or a control code
// become "_".
std::string CrashDumpMemberName(const Common::shared_ptr<Core::Device>& controller);

} // namespace KVXSDL_PRIVATE
