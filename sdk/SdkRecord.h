#pragma once
#include "sdk/SdkSettings.h"
#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

// What every stand-in SDK keeps in the same way: the calls it received, kept in memory for tests
// and appended as JSON lines to <data dir>/sdk/<name>.jsonl for people (callers record that a
// key was given, never the key); the script it is told, its member of the stand-in settings; and
// the answers it has on their way. Each entry carries "at", the clock's wall time (see
// engine::Clock::wallTime). Safe from any thread.
class SdkRecord {
public:
    // `section`: the stand-in's member of the settings; empty for one that nothing scripts.
    explicit SdkRecord(std::string name, std::string section = {}) : _name(std::move(name)), _section(std::move(section)) {}

    void Add(nlohmann::json entry);
    std::vector<nlohmann::json> Entries() const;
    // Entries whose "call" member is `call`.
    std::vector<nlohmann::json> Calls(const std::string& call) const;
    // Forgets what was received and drops the main-thread answers still on their way.
    void Clear();
    std::string FilePath() const;
    const std::string& name() const { return _name; }

    // One member of the script, or `fallback` (see SdkSettings::Value).
    template <class T>
    T Scripted(const char* key, T fallback) const {
        return SdkSettings::Value(SdkSettings::Section(_section), key, std::move(fallback));
    }
    // A flag of the script ("failEvents", "silent", ...); off unless set.
    bool Told(const char* key) const { return Scripted(key, false); }

    // Runs `answer` on a worker thread, as the real SDK answers on its own, once the script's
    // "delayMs" (read now, so a later change of the settings does not reach this answer) have
    // passed on the clock: at the start of the first frame at or after that time, which waits
    // for it. Dropped when the host ends first.
    void AnswerOnWorker(std::function<void()> answer) const;
    // Runs `answer` on the main thread once `seconds` of game time have passed, unless Clear
    // came first.
    void AnswerOnMainThread(double seconds, std::function<void()> answer);

private:
    std::string _name;
    std::string _section;
    mutable std::mutex _mutex;
    std::vector<nlohmann::json> _entries;
    std::atomic<long long> _epoch{0};  // counts the Clears, so an answer knows it was dropped
};

}  // namespace sdk
