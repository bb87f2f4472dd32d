/*
 * Asks a server for the date and time when it starts and keeps the last readable reply for others
 * to query. Awake settles which instance survives and which address it uses, so both are ready
 * before Start launches the request routine.
 */
#include "meta/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpRequest.h"
#include "meta/MetaSettings.h"
#include "meta/ServerTime.h"

void TimeManager::Fields(engine::FieldVisitor& f) {
    f.Type("TimeManager");
    f("_url", _url);
}

void TimeManager::Awake() {
    if (sharedInstance && sharedInstance != this) {
        // A later scene's copy: the live one keeps its time.
        engine::Destroy(entity());
        return;
    }
    sharedInstance = this;
    engine::DontDestroyOnLoad(entity());
    // An address already set wins over the one in the settings.
    if (_url.empty()) _url = MetaSettings::Read().timeUrl;
}

void TimeManager::OnDestroy() {
    // The check keeps a discarded duplicate from clearing the live instance's registration.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void TimeManager::Start() {
    engine::Log::Info("TimeManager script is Ready.");
    StartRoutine(getTime());
}

engine::Routine TimeManager::getTime() {
    engine::Log::Info("connecting to php");
    engine::HttpRequest request = engine::HttpRequest::Get(_url);
    co_await request;
    if (!request.error().empty()) {
        engine::Log::Info("Error");
        _lastFetchSucceeded = false;
        co_return;
    }
    engine::Log::Info("got the php information");
    std::string reply = request.text();
    auto time = ServerTime::Parse(reply);
    if (!time) {
        // Only the form is reported: the body may be anything a wrong server sends.
        engine::Log::Warning("time server reply is not a date/time (" + std::to_string(reply.size()) + " bytes)");
        _lastFetchSucceeded = false;
        co_return;
    }
    // Stored only once the reply has parsed, so the date and time come from the same reply.
    _timeData = reply;
    engine::Log::Info("The date is : " + time->date);
    engine::Log::Info("The time is : " + time->time);
    _currentDate = time->date;
    _currentTime = time->time;
    _lastFetchSucceeded = true;
}

// Zero also stands for a stored date that yields no number.
int TimeManager::getCurrentDateNow() const { return ServerTime::DateNumber(_currentDate).value_or(0); }
