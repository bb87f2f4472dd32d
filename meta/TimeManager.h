#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ContextValue.h"
#include "engine/core/Routine.h"
#include <string>

// Fetches the server's date and time of day; one instance lives across scene loads.
class TimeManager : public engine::Behaviour {
    struct Kept {
        TimeManager* sharedInstance = nullptr;
    };

public:
    // The current context's.
    static inline engine::ContextValue<Kept, TimeManager*, &Kept::sharedInstance> sharedInstance;

    std::string _url;  // empty: the address of the settings
    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Asks the server. A failed request or an unreadable reply leaves the stored date and
    // time as they were and clears lastFetchSucceeded().
    engine::Routine getTime();
    int getCurrentDateNow() const;  // 0 before any reply was read
    std::string getCurrentTimeNow() const { return _currentTime; }
    bool lastFetchSucceeded() const { return _lastFetchSucceeded; }

private:
    bool _lastFetchSucceeded = false;
};
