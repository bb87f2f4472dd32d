/*
 * Numbers the kinds of message the bus carries; the number keys the listener map, and a
 * default-made Message has NONE.
 */
#pragma once
#include <cstdint>

// The ids of the message bus.
enum MessageBusType : int32_t {
    NONE = 0,
    XPChanged = 1,
    DiamondChanged = 2,
    UserLevelChanged = 3,
    SongBought = 4,
    UserInfoUpdated = 5,
    LanguageChanged = 6,
    ComebackFromPushWithExtraData = 7,
    ShowHideTransition = 8,
    ShowHideLoadingIcon = 9,
    ProgressLoading = 10,
    LoadingContentFileFinish = 11,
    IOSSelectMusicSongSuccess = 12,
    IOSSelectMusicSongFailed = 13,
    RefreshIAPData = 14,
};
