#include "simulator/aac/AacHistoryBuffer.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t PiecewiseHistory = 1u << 16;
constexpr uint32_t NvLogOk = 150;
constexpr uint32_t NvLogEnd = 151;
// The piecewise form's selector word, and its largest piece.
constexpr uint32_t PieceSelector = 151;
constexpr uint32_t LargestPiece = 432;
// A line-form entry: its text and a NUL.
constexpr size_t LineEntrySize = 101;
// The monitor archive's encoding question, and its plain-text answer.
constexpr uint32_t EncodingSelector = 398;
constexpr uint32_t PlainText = 0xFFFFFFFFu;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t feed = text.find('\n', at);
        const size_t end = feed == std::string::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// One piece of the buffer from the asked byte offset.
AacContainerAnswer pieceAnswer(const AacAdapterModel& model, const AacContainerRequest& request)
{
    const std::string& history = model.historyBuffer;
    const uint32_t offset = request.parameters[1];
    if (offset >= model.historyRefusedFrom)
        return ctStatusAnswer(model.historyRefusal);
    if (offset >= history.size())
        return ctStatusAnswer(NvLogEnd);
    const size_t length = std::min<size_t>({history.size() - offset, request.parameters[2], LargestPiece});
    AacContainerAnswer answer = ctStatusAnswer(NvLogOk);
    answer.result1 = offset;
    answer.result2 = static_cast<uint32_t>(length);
    answer.data.assign(history.begin() + offset, history.begin() + static_cast<long>(offset + length));
    return answer;
}

// One line of the buffer, by its number.
AacContainerAnswer lineAnswer(const AacAdapterModel& model, const AacContainerRequest& request)
{
    const std::vector<std::string> lines = linesOf(model.historyBuffer);
    const uint32_t index = request.parameters[0];
    if (index >= model.historyRefusedFrom)
        return ctStatusAnswer(model.historyRefusal);
    if (index >= lines.size())
        return ctStatusAnswer(NvLogEnd);
    AacContainerAnswer answer = ctStatusAnswer(NvLogOk);
    answer.data.assign(LineEntrySize, 0);
    std::copy_n(lines[index].begin(), std::min(lines[index].size(), LineEntrySize - 1), answer.data.begin());
    return answer;
}

} // namespace

AacContainerAnswer historyBufferAnswer(const AacAdapterModel& model, const AacContainerRequest& request)
{
    const bool piecewise = (model.options & PiecewiseHistory) != 0;
    switch (request.subcommand) {
    case AacCtGetLogSize:
        // Piecewise: the size in bytes; line form: the line count, and the
        // start line 0 (the buffer has not wrapped).
        return ctStatusAnswer(static_cast<uint32_t>(piecewise ? model.historyBuffer.size()
                                                          : linesOf(model.historyBuffer).size()));
    case AacCtGetHistLogSize:
        return ctStatusAnswer(static_cast<uint32_t>(model.historyBuffer.size()));
    case AacCtGetHistLogEntry:
        if (request.parameters[0] == EncodingSelector) {
            AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
            answer.result1 = PlainText;
            return answer;
        }
        return pieceAnswer(model, request);
    default:
        return piecewise && request.parameters[0] == PieceSelector ? pieceAnswer(model, request)
                                                                   : lineAnswer(model, request);
    }
}

} // namespace Sim
