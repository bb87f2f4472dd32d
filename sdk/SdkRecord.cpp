/*
 * Stamps each entry with the time, then appends it to the file and to memory under one mutex, so
 * both keep the same order. Answers leave by two routes: AnswerOnWorker waits on the engine clock
 * and then uses SdkWorker, while AnswerOnMainThread queues a job with SdkMainThread. Clear cancels
 * only the second kind, through the epoch counter.
 */
#include "sdk/SdkRecord.h"
#include "engine/core/Clock.h"
#include "engine/platform/Application.h"
#include "sdk/SdkMainThread.h"
#include "sdk/SdkWorker.h"
#include <cmath>
#include <filesystem>
#include <fstream>

namespace sdk {

std::string SdkRecord::FilePath() const { return engine::Application::persistentDataPath() + "/sdk/" + _name + ".jsonl"; }

void SdkRecord::Add(nlohmann::json entry) {
    // In milliseconds, on the clock's calendar: the wall clock in a window, a fixed date plus
    // the simulated time headless, so a headless run writes the same records every time.
    entry["at"] = std::floor(engine::Clock::Current().wallTime() * 1000) / 1000;
    std::lock_guard guard(_mutex);
    std::string path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // A file that cannot be opened is skipped and the entry is still kept in memory. Invalid UTF-8
    // is replaced, since dump would otherwise throw.
    if (std::ofstream out(path, std::ios::app); out)
        out << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    _entries.push_back(std::move(entry));
}

std::vector<nlohmann::json> SdkRecord::Entries() const {
    std::lock_guard guard(_mutex);
    return _entries;
}

std::vector<nlohmann::json> SdkRecord::Calls(const std::string& call) const {
    std::lock_guard guard(_mutex);
    std::vector<nlohmann::json> out;
    for (auto& e : _entries)
        if (e.value("call", "") == call) out.push_back(e);
    return out;
}

void SdkRecord::Clear() {
    ++_epoch;
    std::lock_guard guard(_mutex);
    _entries.clear();
}

void SdkRecord::AnswerOnWorker(std::function<void()> answer) const {
    int delayMs = Scripted("delayMs", 0);
    // The floating divisor keeps fractions: 250 ms becomes 0.25 s.
    engine::Clock::Current().After(delayMs / 1000.0,
                                   [answer = std::move(answer)]() mutable { SdkWorker::Run(std::move(answer)); });
}

void SdkRecord::AnswerOnMainThread(double seconds, std::function<void()> answer) {
    // An answer queued at epoch 2 does nothing once Clear has made it 3. The job holds this, so
    // the record must outlive it.
    SdkMainThread::After(seconds, [this, epoch = _epoch.load(), answer = std::move(answer)] {
        if (epoch == _epoch) answer();
    });
}

}  // namespace sdk
