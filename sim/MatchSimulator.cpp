#include "sim/MatchSimulator.h"
#include "sim/ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "meta/MatchInfo.h"
#include "game/Player.h"
#include "game/PowerupBallSpawner.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "meta/DanceScene.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include "sim/PointerBot.h"
#include "sim/SessionRecorder.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

// What the simulator watches of one match; it reads game state, the bot never does.
struct MatchWatch {
    bool open = false;
    std::string scene;
    double startTime = 0;
    double startClock = 0;  // unscaled time, which runs on while the game is paused
    engine::Ref<GameManager> manager;
    int playerPoints = 0, opponentPoints = 0;
    std::vector<std::string> points, servers;
    engine::Ref<Ball> lastBall;
    // Whether the player's bar showed at the previous look, which tells who served when a new ball
    // appears.
    bool barWasUp = false;
    // Held handles of every ball seen burning: a handle is never reused while held, unlike an address.
    std::set<std::shared_ptr<engine::ObjectHandle>> flamingBalls;
    engine::Ref<engine::Entity> lastPowerUp;
    int powerUps = 0;
    int bonusDiamonds = 0;
    // Strokes: each change of the ball's last hitter, and the opponent's serve, which leaves
    // the hitter as it was.
    int strokes = 0;
    bool lastHitByPlayer = false;
    // The progress the match was played in, read when it starts.
    int tournament = 0, tournamentMatchNumber = 0, level = 0, diamondsAtStart = 0;
};

// The pointer as the simulator gives it: the bot's in a match, the simulator's own taps on
// the results scene, which the bot knows nothing of.
class RunInput : public engine::InputSource {
public:
    explicit RunInput(PointerBot& bot) : _bot(bot) {}
    bool scripted = false;
    engine::ScriptedInput taps;
    // The source not in use is not polled, so the bot stands still during the results scene.
    engine::PointerState Poll() override { return scripted ? taps.Poll() : _bot.Poll(); }

private:
    PointerBot& _bot;
};

Json SavedState() {
    Json prefs = Json::object();
    for (const char* key : GameKeys::FixedIntKeys) prefs[key] = engine::PlayerPrefs::GetInt(key);
    for (int slot = 1; slot <= 7; ++slot) prefs[GameKeys::Opponent(slot)] = engine::PlayerPrefs::GetInt(GameKeys::Opponent(slot));
    prefs[GameKeys::Timer] = engine::PlayerPrefs::GetString(GameKeys::Timer);
    // Unlock keys exist only for what was bought; list those present, in a stable order.
    std::vector<std::pair<int, int>> unlocked;
    for (auto& [key, value] : engine::PlayerPrefs::Store().All()) {
        if (key.rfind("Unlocked", 0) != 0 || !std::holds_alternative<int>(value)) continue;
        try {
            unlocked.emplace_back(std::stoi(key.substr(8)), std::get<int>(value));
        } catch (const std::exception&) {}
    }
    std::sort(unlocked.begin(), unlocked.end());
    for (auto& [n, v] : unlocked) prefs[GameKeys::Unlocked(n)] = v;
    return prefs;
}

void Observe(MatchWatch& w) {
    if (!w.open || !w.manager) return;
    GameManager& m = *w.manager;
    for (; w.playerPoints < m.playerPoints; ++w.playerPoints) w.points.push_back("player");
    for (; w.opponentPoints < m.opponentPoints; ++w.opponentPoints) w.points.push_back("opponent");
    if (m.ballScript && !(m.ballScript == w.lastBall)) {
        // A serve made a new ball: the player's if the bar was up until now.
        w.servers.push_back(w.barWasUp ? "player" : "opponent");
        w.lastBall = m.ballScript;
        w.lastHitByPlayer = false;
        if (!w.barWasUp) ++w.strokes;
    }
    if (w.lastBall && w.lastBall->playerHit != w.lastHitByPlayer) {
        w.lastHitByPlayer = w.lastBall->playerHit;
        ++w.strokes;
    }
    w.barWasUp = m.player && m.player->showBar;
    for (Ball& b : engine::ObjectsOfType<Ball>())
        if (b.flaming()) w.flamingBalls.insert(b.Handle());
    if (auto* spawner = engine::FindObjectOfType<PowerupBallSpawner>()) {
        if (spawner->ball && !(spawner->ball == w.lastPowerUp)) {
            ++w.powerUps;
            w.lastPowerUp = spawner->ball;
        }
    }
    w.bonusDiamonds = m.bonusDiamonds;
}

}  // namespace

engine::Result<void> MatchSimulator::Run() {
    auto wallStart = std::chrono::steady_clock::now();
    std::filesystem::path scratch;
    if (_options.dataDir.empty()) {
        // A fresh installation every run, so one seed always gives one report.
        auto made = ScratchFolder::Make("tennis-sim");
        if (!made) return engine::Failure{made.error()};
        scratch = *made;
    }

    _report = Json::object();
    _report["seed"] = _options.seed;
    Json matches = Json::array();
    double totalGame = 0;
    std::string error;
    {
        PointerBot bot(_options.seed, _options.skill, _options.step);
        RunInput input(bot);
        std::optional<SessionRecorder> recorder;
        if (!_options.record.empty()) {
            engine::ReplayFile::Header header;
            header.host = "sim";
            header.poses = false;
            recorder.emplace(std::move(header), &input);
        }
        engine::GameHost host({.input = recorder ? &recorder->input() : &input, .fixedStep = _options.step, .poses = false});
        engine::Runtime& runtime = host.runtime();
        // The run's own folder, store and generator, in the host's context.
        if (!scratch.empty()) {
            engine::Application::Init(scratch.string());
            engine::PlayerPrefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
        } else {
            engine::Application::Init(_options.dataDir);
            if (_options.storeInMemory) engine::PlayerPrefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
        }
        engine::Random::Seed(_options.seed);

        MatchWatch watch;
        Json pending;              // a match entry waiting for the results scene's verdict
        double resultsSince = -1;  // game time the results scene opened; -1: not in it
        double resultsClock = 0;   // unscaled time it opened
        int matchCount = 0;
        bool wantNext = true;  // load the match scene before the next frame
        bool done = false;
        auto count = [&] { return matchCount; };
        auto record = [&](Json m) {
            if (_options.onMatch) _options.onMatch(int(matches.size()) + 1, m);
            matches.push_back(std::move(m));
        };
        auto close = [&] {
            Observe(watch);
            Json m = Json::object();
            m["scene"] = watch.scene;
            bool won = false;
            std::string scoreText = std::to_string(watch.playerPoints) + " - " + std::to_string(watch.opponentPoints);
            if (auto* info = runtime.FindObjectOfType<MatchInfo>(true)) {
                won = info->won;
                scoreText = info->scoreText;
            }
            m["won"] = won;
            m["scoreText"] = scoreText;
            m["playerPoints"] = watch.playerPoints;
            m["opponentPoints"] = watch.opponentPoints;
            m["points"] = watch.points;
            std::vector<std::string> servers = watch.servers;
            if (servers.size() > watch.points.size()) servers.resize(watch.points.size());
            m["servers"] = servers;
            m["fireBalls"] = watch.flamingBalls.size();
            m["powerUps"] = watch.powerUps;
            m["bonusDiamonds"] = watch.bonusDiamonds;
            m["strokes"] = watch.strokes;
            m["level"] = watch.level;
            m["tournament"] = watch.tournament;
            m["tournamentMatchNumber"] = watch.tournamentMatchNumber;
            double seconds = engine::Time::time() - watch.startTime;
            totalGame += seconds;
            m["gameSeconds"] = seconds;
            const bool bonus = watch.manager && watch.manager->bonus;
            int diamondsAtStart = watch.diamondsAtStart;
            watch = MatchWatch{};
            if (bonus) {
                // The bonus game pays its diamonds as it ends, before it leaves.
                m["diamondsEarned"] = SavedNumbers::Balance() - diamondsAtStart;
                m["prefs"] = SavedState();
                record(std::move(m));
            } else {
                ++matchCount;
                m["diamondsEarned"] = diamondsAtStart;  // settled once the results scene has run
                pending = std::move(m);
            }
        };
        // The results scene has taken its first step: the match's entry gets its verdict.
        auto settle = [&](DanceScene& results) {
            pending["title"] = results.title ? results.title->text : std::string();
            pending["tournamentWon"] = results.wonTournament;
            pending["diamondsEarned"] = SavedNumbers::Balance() - pending["diamondsEarned"].get<int>();
            pending["prefs"] = SavedState();
            record(std::move(pending));
            pending = Json();
            if (count() >= _options.matches) done = true;
        };

        runtime.AddSceneLoadedListener([&](engine::Scene& scene) {
            resultsSince = runtime.FindObjectOfType<DanceScene>() ? engine::Time::time() : -1;
            resultsClock = engine::Time::realtimeSinceStartup();
            input.scripted = resultsSince >= 0;
            auto* manager = runtime.FindObjectOfType<GameManager>();
            if (!manager) return;
            watch = MatchWatch{};
            watch.open = true;
            watch.scene = scene.name();
            watch.startTime = engine::Time::time();
            watch.startClock = engine::Time::realtimeSinceStartup();
            watch.manager = engine::Ref<GameManager>(manager);
            watch.tournament = engine::PlayerPrefs::GetInt(GameKeys::Tournament);
            watch.tournamentMatchNumber = engine::PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber);
            watch.level = engine::PlayerPrefs::GetInt(GameKeys::TournamentLevels);
            watch.diamondsAtStart = SavedNumbers::Balance();
        });
        runtime.SetLoadRequestHook([&](const std::string&) {
            if (watch.open) close();
            return false;
        });

        if (_options.level >= 0) {
            engine::PlayerPrefs::SetInt(GameKeys::TournamentLevels, _options.level);
            engine::PlayerPrefs::SetInt(GameKeys::Unlocked(_options.level), 1);
        }
        if (recorder) {
            recorder->header().about = {{"command", "sim"}, {"matches", _options.matches}, {"skill", _options.skill}};
            recorder->Start(host);
        }
        while (!done) {
            if (wantNext) {
                wantNext = false;
                if (auto asked = host.LoadFirstScene(0); !asked) {
                    error = asked.error();
                    break;
                }
            }
            if (auto stepped = host.Frame(); !stepped) {
                error = stepped.error();
                break;
            }
            Observe(watch);
            // Game time stands still while the game is paused, so a game left paused would never
            // reach a limit in game time alone: the limits hold in unscaled time too.
            auto over = [](double since, double clockSince, double limit) {
                return engine::Time::time() - since > limit || engine::Time::realtimeSinceStartup() - clockSince > limit;
            };
            if (watch.open && over(watch.startTime, watch.startClock, _options.matchGameSecondsLimit)) {
                error = "match " + std::to_string(count() + 1) + " did not end within " +
                        std::to_string(int(_options.matchGameSecondsLimit)) + " s";
                break;
            }
            if (resultsSince < 0) continue;
            auto* results = runtime.FindObjectOfType<DanceScene>();
            if (!results) continue;
            if (results->started() && pending.is_object()) settle(*results);
            if (done) break;
            // Taps as a player would, through the pointer: once the marker moves on, and on the
            // bonus button once shown.
            if (results->moveIndicator && input.taps.Idle()) {
                input.taps.Press({640, 360});
                input.taps.Release({640, 360});
            }
            if (results->bonusButton && results->bonusButton->activeInHierarchy() && input.taps.Idle()) {
                glm::vec2 at(results->bonusButton->transform().position());
                input.taps.Press(at);
                input.taps.Release(at);
            }
            if (over(resultsSince, resultsClock, _options.resultsGameSecondsLimit)) {
                error = "the results scene after match " + std::to_string(count()) + " did not lead on within " +
                        std::to_string(int(_options.resultsGameSecondsLimit)) + " s";
                break;
            }
        }
        if (pending.is_object()) record(std::move(pending));
        if (recorder) recorder->Stop();
        host.Shutdown();
        _notKeptReason = engine::PlayerPrefs::IsKept() ? "" : engine::PlayerPrefs::NotKeptReason();
        if (recorder && error.empty())
            if (auto saved = recorder->Save(_options.record); !saved) error = saved.error();
    }
    _report["matches"] = std::move(matches);
    _report["gameSeconds"] = totalGame;
    _report["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    if (!error.empty()) return engine::Failure{error};
    return {};
}
