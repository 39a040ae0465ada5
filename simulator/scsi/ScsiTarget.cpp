/*
 * Keeps each command before answering it, then hands it to the subclass's answer(). One mutex
 * guards the kept exchanges and the byte store behind their CDBs and data; it is released before
 * answer() runs, so a handler can call exchanges() on its own target without deadlock.
 * ScriptedTarget chooses its answer by the first CDB byte, and the two sense helpers build the
 * failures a handler can return.
 */
#include "simulator/scsi/ScsiTarget.h"

namespace Sim {

ScsiAnswer ScsiTarget::execute(const ScsiExchange& exchange)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        KeptExchange& kept = exchanges_.emplace_back();
        kept.via = exchange.via;
        kept.cdb = bytes_.keep(exchange.cdb.data(), exchange.cdb.size());
        kept.dataOut = bytes_.keep(exchange.dataOut.data(), exchange.dataOut.size());
        kept.dataInLength = exchange.dataInLength;
        kept.senseLength = exchange.senseLength;
        kept.timeoutMilliseconds = exchange.timeoutMilliseconds;
        kept.lun = exchange.lun;
    }
    return answer(exchange);
}

std::vector<ScsiExchange> ScsiTarget::exchanges() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ScsiExchange> spelled;
    spelled.reserve(exchanges_.size());
    exchanges_.forEach([&](const KeptExchange& kept) {
        spelled.push_back(ScsiExchange{kept.via, ByteLog::bytesOf(kept.cdb), ByteLog::bytesOf(kept.dataOut), kept.dataInLength,
                                       kept.senseLength, kept.timeoutMilliseconds, kept.lun});
    });
    return spelled;
}

void ScsiTarget::clearExchanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Both go under one lock: a kept record has its bytes in bytes_ and must not outlive them.
    exchanges_.clear();
    bytes_.clear();
}

void ScriptedTarget::on(uint8_t opcode, Handler handler) { handlers_[opcode] = std::move(handler); }

void ScriptedTarget::answerAll(ScsiAnswer answer) { default_ = std::move(answer); }

ScsiAnswer ScriptedTarget::answer(const ScsiExchange& exchange)
{
    // An empty CDB has no opcode to look up, so it takes the default answer.
    if (!exchange.cdb.empty()) {
        auto it = handlers_.find(exchange.cdb[0]);
        if (it != handlers_.end())
            return it->second(exchange);
    }
    return default_;
}

std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    // Additional length, the bytes after this one: 18 - 8 = 10.
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

ScsiAnswer checkConditionAnswer(uint8_t key, uint8_t asc, uint8_t ascq)
{
    ScsiAnswer answer;
    answer.status = ScsiStatus::CheckCondition;
    answer.sense = fixedSense(key, asc, ascq);
    return answer;
}

} // namespace Sim
