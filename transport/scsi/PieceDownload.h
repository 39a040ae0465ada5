// The base of the records that send an image to a device, whole or in
// pieces: where the first piece that did not arrive starts, for the result.
#pragma once

#include "transport/scsi/ScsiCommand.h"

class PieceDownload : public ScsiCommand {
public:
    // Whether a piece of the image failed in the last run, and its offset
    // in the image.
    bool pieceFailed() const { return m_pieceFailed; }
    unsigned failedPieceOffset() const { return m_failedPieceOffset; }

protected:
    // A run starts with no piece failed.
    void clearPieceFailure()
    {
        m_pieceFailed = false;
        m_failedPieceOffset = 0;
    }
    void notePieceFailed(unsigned offset)
    {
        m_pieceFailed = true;
        m_failedPieceOffset = offset;
    }

    // Sends an image of `length` bytes in chunks of `chunkSize` through
    // `send(offset, length)`: false at the first chunk that fails (noted,
    // and nothing after it sent) or for a chunk size of 0 (nothing sent).
    template <class Send>
    bool sendInChunks(unsigned length, unsigned chunkSize, Send send)
    {
        if (chunkSize == 0)
            return false;
        unsigned offset = 0;
        while (offset < length) {
            const unsigned piece = length - offset >= chunkSize ? chunkSize : length - offset;
            if (!send(offset, piece)) {
                notePieceFailed(offset);
                return false;
            }
            offset += piece;
        }
        return true;
    }

private:
    bool m_pieceFailed = false;
    unsigned m_failedPieceOffset = 0;
};
