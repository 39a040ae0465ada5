// The library's console calls: the serial console of the one selected
// controller, through the one console monitor the library state keeps.
#pragma once

#include <string>

namespace KVXSDL {

using ConsoleCallback = void (*)(void* context, const char* text, unsigned long length);

// Starts a monitor of the one selected controller's console delivering to
// the callback; nothing without exactly one selected, recorded controller
// with a BMIC transport, and nothing while a monitor runs (the running one
// and its callback stay). Returns once the monitor thread is running.
void SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context);
// Sends the line (without a line end) to the running monitor's console and
// waits for the controller's answer to reach the callback; without a
// monitor, to the one selected controller through a monitor of its own,
// without waiting and without messages. True when the controller accepted
// the line (and, with a monitor, answered it).
bool SDLSendContollerConsoleCommand(const std::string& line);
// Stops and releases the running monitor; returns once its thread has
// ended, after which the callback is not called again.
void SDLStopControllerConsoleMonitor();

} // namespace KVXSDL
