// Signal set-up for an interactive front end: one general handler for a
// fixed table of signals that calls the front end's exit or window-reset
// function and then restores the default action and re-raises the signal,
// or re-arms itself. Nothing here changes a signal's disposition unless a
// caller installs it.
//
// The handler does only what is safe inside a signal handler: it reads the
// constant table, calls the front end's function, and uses sigaction and
// kill. It writes no trace line.
#pragma once

// What the handler does after the entry's callback.
enum FAUX_SIGNAL_DISPOSITION : int {
    FAUX_SIG_DEFAULT = 0,   // restore the default action and send the signal again
    FAUX_SIG_NO_CHANGE = 1, // leave the handler installed
    FAUX_SIG_GENERAL = 2,   // install the general handler again
};

struct FAUX_SIGNAL_ENTRY {
    int signal; // 0 ends the table
    const char* name;
    void (*callback)();
    FAUX_SIGNAL_DISPOSITION disposition;
};

// The table, ended by an entry with signal 0.
extern const FAUX_SIGNAL_ENTRY faux_clsSignals[];

// The entry of `signal`, or none (also for 0).
const FAUX_SIGNAL_ENTRY* faux_findSignal(int signal);

typedef void (*FAUX_FRONT_END_FUNCTION)();

// Stores the front end's exit and window-reset functions (either may be
// null) and installs the general handler for every signal of the table.
// `detail` is only traced.
void FsaUxInitSignal(FAUX_FRONT_END_FUNCTION exitFunction, FAUX_FRONT_END_FUNCTION resetFunction,
                     const char* detail = nullptr);
// Installs the general handler for every signal of the table.
void faux_InitSignal();
// Installs the general handler for SIGWINCH alone. `detail` is only traced.
void FsaUxInitWindowResizeSignal(const char* detail = nullptr);

// The handler: finds the signal's entry (none: returns), calls its
// callback and acts on its disposition.
void faux_generalHandler(int signal);

// Callbacks of the table.
void faux_catchKillAifThread();
void faux_catchResetWindow();
void faux_cleanUpCurses();
// Traces the signal's name ("unknown" when it is not in the table) and
// calls the exit function if one is set. Not for use inside a handler.
void faux_catchLeftOverSignal(int signal);

// The table's name of `signal`, or none (also for 0).
const char* faux_mbSignalName(int signal);
