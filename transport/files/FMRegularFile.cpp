/*
 * Reads text files in pieces of limited length, either the first line at once or through a stream
 * kept between calls. FindOpen must come before FindLine or NextLine, which share the stream's
 * position.
 */
#include "transport/files/FMRegularFile.h"

#include "platform/KernelStreams.h"

#include <climits>

namespace {
constexpr int LineLimit = 80; // at most 79 characters and the terminator

bool readPiece(std::FILE* file, std::string& piece)
{
    char buffer[LineLimit];
    // fgets keeps the line end and stops at 79 characters: a 200-character line arrives as 79, 79
    // and 42.
    if (std::fgets(buffer, LineLimit, file) == nullptr)
        return false;
    piece = buffer;
    return true;
}
} // namespace

std::string FMRegularFile::ReadLine()
{
    UpdateStatInfo(true);
    if (!isRegularFile())
        return std::string();
    std::FILE* stream = Platform::openStream(path.c_str(), "r");
    if (stream == nullptr)
        return std::string();
    std::string line;
    if (!readPiece(stream, line))
        line.clear();
    std::fclose(stream);
    return line;
}

bool FMRegularFile::FindOpen()
{
    UpdateStatInfo(true);
    if (!isRegularFile())
        return false;
    // Closes a stream left from an earlier call, which would otherwise leak.
    FindClose();
    file = Platform::openStream(path.c_str(), "r");
    return true;
}

bool FMRegularFile::FindLine(const std::string& prefix, std::string& line, unsigned long offset)
{
    if (file == nullptr)
        return false;
    // ULONG_MAX continues from the current position.
    if (offset != ULONG_MAX && std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    if (prefix.empty())
        return false;
    std::string piece;
    while (readPiece(file, piece)) {
        // Continuation pieces of a long line are compared too; line changes only on a match.
        if (piece.compare(0, prefix.size(), prefix) == 0) {
            line = piece;
            return true;
        }
    }
    return false;
}

bool FMRegularFile::NextLine(std::string& line)
{
    return file != nullptr && readPiece(file, line);
}

void FMRegularFile::FindClose()
{
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}
