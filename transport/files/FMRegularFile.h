// A regular file read line by line, a line being at most 79 characters
// (a longer line is read in pieces of 79).
#pragma once

#include "transport/files/FMItem.h"

#include <cstdio>
#include <string>

class FMRegularFile : public FMItem {
public:
    explicit FMRegularFile(const std::string& path = std::string()) : FMItem(path) {}
    ~FMRegularFile() { FindClose(); }
    FMRegularFile(const FMRegularFile&) = delete;
    FMRegularFile& operator=(const FMRegularFile&) = delete;

    // The first line (line end included); "" for anything but a readable,
    // non-empty regular file.
    std::string ReadLine();

    // Opens the file for FindLine; false when the item is no regular file.
    bool FindOpen();
    // Reads lines (from `offset` when it is not the largest value) until one
    // begins with `prefix`; an empty prefix matches nothing.
    bool FindLine(const std::string& prefix, std::string& line, unsigned long offset);
    void FindClose();
    // The next line (a piece of at most 79 characters) of the stream that
    // FindOpen opened; false at the end or without a stream.
    bool NextLine(std::string& line);

    std::FILE* file = nullptr;
};
