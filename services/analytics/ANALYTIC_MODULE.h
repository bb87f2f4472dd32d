/*
 * Numbers the selectors for AnalyticService::LogEvent; they are not bit flags, since ENGINE |
 * FIREBASE gives 3, which is APPSFLYER.
 */
#pragma once
#include <cstdint>

// Which analytics back ends an event reaches.
enum ANALYTIC_MODULE : int32_t {
    ALL = 0,
    ENGINE = 1,
    FIREBASE = 2,
    APPSFLYER = 3,
    FACEBOOK = 4,
    ENGINE_FIREBASE = 5,
    ENGINE_APPFLYER = 6,
    ENGINE_FACEBOOK = 7,
    ENGINE_FIREBASE_APPSFLYER = 8,
    ENGINE_APPFLYER_FACEBOOK = 9,
    ENGINE_FACEBOOK_FIREBASE = 10,
    ALL_EXCLUDE_APPSFLYER = 11,
};
