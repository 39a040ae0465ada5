// The texts of failed library calls and of outcomes: the library's return
// codes, parameter-check and ioctl failures, the error-tunable refusals and
// the error-log record of a status record.
#pragma once

#include "RaidLib/types/Ret.h"

#include <cstddef>
#include <string>

// The message of a failed call; also writes "VELDRAN <word> ERROR: <text>"
// and the record's fields to the error log.
std::string getErrorMessage(const char* commandWord, const Ret& ret);
// True when the record's codes have a message of their own: a return code
// with a text, or a parameter-check, ioctl or firmware API failure that
// names its code; false where getErrorMessage could only say the failure
// is unknown.
bool hasErrorMessage(const Ret& ret);
// The message of an error-tunable refusal; also one error-log line.
std::string getErrorTunableErrorMessage(const char* commandWord, const Ret& ret);
// The field lines of the error-log record.
void logRet(const Ret& ret);

std::string setParameterCheckErrorMessage(int code);
// Names `path` on standard output as a file refused unread, larger than
// any firmware image its device can take, when `ret` is that refusal.
bool sayImageTooLarge(const Ret& ret, const std::string& path);
std::string setIOCTLErrorMessage(int code);
// The firmware API text of a status (the record supplies the fallback).
std::string apiErrorMessage(int code, const Ret& ret);

const char* getErrorTunableProfileString(int profile);
const char* getErrorTunableParamString(int parameter);

// `text` with the first occurrence of `pattern` replaced; unchanged when
// the pattern does not occur.
std::string replace_str(const std::string& text, const std::string& pattern,
                        const std::string& replacement);
// Pads a text of at most 48 characters with dots to 49.
std::string append_str(const std::string& text);

// The outcome entry text and code of an outcome for the event log; false
// for outcomes that write no entry.
bool outcomeEntry(int outcome, const Ret& result, std::string& status, unsigned& code);
// The outcome entry of an outcome code in the event log (the run's return
// codes and action); none for 7 and 8.
void writeEventLogEntry(int outcome);
