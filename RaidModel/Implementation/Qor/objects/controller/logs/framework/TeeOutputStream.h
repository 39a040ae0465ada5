// The context of the controller console's output callback: every piece of
// console output goes to the screen (when the console flag is set) and to
// each stream of the list, in list order. The diagnostics library's
// console monitor thread calls the callback; the object is built before
// the monitor starts and torn down only after it has stopped.
#pragma once

#include "common/containers/List.h"
#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"

#include <cstdio>

class TeeOutputStream {
public:
    // `screen` is where console output is shown (standard output).
    explicit TeeOutputStream(bool console, std::FILE* screen = stdout) : m_bConsole(console), m_screen(screen) {}

    void addStream(Common::shared_ptr<Common::OutputStream> stream) { m_outputStreams.push_back(stream); }
    // Releases the streams (a file stream closes with its last reference).
    void clearStreams() { m_outputStreams.clear(); }

    // `context` is a TeeOutputStream; `length` bytes of `text` are passed
    // on, NUL or not.
    static void ConsoleContentsAvailableCallbackFunction(void* context, const char* text, unsigned long length);

private:
    bool m_bConsole;
    std::FILE* m_screen;
    Common::list<Common::shared_ptr<Common::OutputStream>> m_outputStreams;
};
