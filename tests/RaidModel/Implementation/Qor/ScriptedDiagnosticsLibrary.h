// A scripted stand-in of the diagnostics library's calls for the back
// end's console and report tests: the devices it lists, a console monitor
// thread that delivers the controller's answer to each command line (a
// send waits until the answer has been delivered), and report archives
// made of the selected device's identifier and a running number. Every
// call is recorded in order.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorTest {

class ScriptedDiagnosticsLibrary : public QorDiagnosticsLibrary {
public:
    ~ScriptedDiagnosticsLibrary() override { SDLStopControllerConsoleMonitor(); }

    bool SDLInitialize(bool debug, bool skip, bool prepare, const char* version) override
    {
        record(std::string("init ") + (debug ? "1" : "0") + (skip ? "1" : "0") + (prepare ? "1" : "0") + " " +
               (version != nullptr ? version : ""));
        return true;
    }
    Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& deviceClass) override
    {
        record("enumerate " + deviceClass);
        Common::vector<std::string> out;
        for (const std::string& device : devices)
            out.push_back(device);
        return out;
    }
    bool SDLSelectDiagDevice(const std::string& uniqueId) override
    {
        record("select " + uniqueId);
        if (!selectionAccepted)
            return false;
        selected = uniqueId;
        return true;
    }
    Common::map<std::string, std::string> SDLGetDeviceDetails() override
    {
        record("details");
        return Common::map<std::string, std::string>();
    }
    bool SDLBeginKWTReport(bool archive, ReportDone done, void*) override
    {
        record(std::string("kwt ") + (archive ? "1" : "0") + (done != nullptr ? " callback" : ""));
        lastReport = "KWT archive of " + selected + " #" + std::to_string(++reports) + reportPadding;
        return true;
    }
    bool SDLBeginSSDReport(bool archive, ReportDone done, void*) override
    {
        record(std::string("ssd ") + (archive ? "1" : "0") + (done != nullptr ? " callback" : ""));
        lastReport = "SSD archive of " + selected + " #" + std::to_string(++reports) + reportPadding;
        return true;
    }
    void SDLGetCompleteReportContents(Common::OutputStream& stream) override
    {
        record("contents");
        stream.Accept(lastReport.data(), static_cast<unsigned long>(lastReport.size()));
    }
    void SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context) override
    {
        record("start");
        std::lock_guard<std::mutex> lock(mutex_);
        if (monitor_.joinable())
            return;
        callback_ = callback;
        context_ = context;
        stopping_ = false;
        monitor_ = std::thread([this] { run(); });
    }
    bool SDLSendContollerConsoleCommand(const std::string& line) override
    {
        record("send [" + line + "]");
        std::unique_lock<std::mutex> lock(mutex_);
        if (!monitor_.joinable())
            return true;
        queue_.push_back(line);
        changed_.notify_all();
        changed_.wait(lock, [this] { return queue_.empty() && !delivering_; });
        return true;
    }
    void SDLStopControllerConsoleMonitor() override
    {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!monitor_.joinable())
                return;
            stopping_ = true;
            changed_.notify_all();
            ending = std::move(monitor_);
        }
        ending.join();
        record("stop");
    }

    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(callsMutex_);
        return calls_;
    }
    // The commands sent, in order.
    std::vector<std::string> sent()
    {
        std::vector<std::string> out;
        for (const std::string& call : calls())
            if (call.compare(0, 5, "send ") == 0)
                out.push_back(call.substr(6, call.size() - 7));
        return out;
    }

    std::vector<std::string> devices;
    std::string selected;
    // False: every selection is refused and the one before stays.
    bool selectionAccepted = true;
    // Appended to every archive (to make one larger than a buffer).
    std::string reportPadding;
    std::string lastReport;
    int reports = 0;

private:
    void record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(callsMutex_);
        calls_.push_back(call);
    }
    // The monitor thread: each command's answer in two pieces, the second
    // without a NUL after it.
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            const std::string line = queue_.front();
            queue_.pop_front();
            delivering_ = true;
            lock.unlock();
            const std::string first = "answer to [" + line + "]";
            const std::string second = "\n" + selected + "> ";
            callback_(context_, first.c_str(), static_cast<unsigned long>(first.size()));
            std::vector<char> unterminated(second.begin(), second.end());
            callback_(context_, unterminated.data(), static_cast<unsigned long>(unterminated.size()));
            lock.lock();
            delivering_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool delivering_ = false;
    bool stopping_ = false;
    std::thread monitor_;
    ConsoleCallback callback_ = nullptr;
    void* context_ = nullptr;
    std::mutex callsMutex_;
    std::vector<std::string> calls_;
};

} // namespace QorTest
