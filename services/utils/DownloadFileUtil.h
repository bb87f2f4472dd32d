#pragma once
#include "engine/net/HttpRequest.h"
#include "services/utils/SingletonMono.h"
#include <functional>
#include <string>

namespace Kestrova::Utils {

// Downloads one URL at a time per request, watching its progress: a download whose progress
// stops moving for longer than its time-out (real seconds) is dropped and tried again, up to
// `maxRetry` more times. Finished downloads may be kept in ResourceLoaderManager for reuse.
// Its entity survives scene loads, and with it the downloads under way.
class DownloadFileUtil : public SingletonMono<DownloadFileUtil> {
public:
    // Given the finished download (which may carry an HTTP error reply), or an empty request
    // when every attempt stalled or the URL was empty.
    using ResultCallback = std::function<void(engine::HttpRequest)>;
    using ProgressCallback = std::function<void(float)>;

    void Start() override;

    // A negative time-out counts as 1 second. `wait` is game time before the first attempt.
    void OnDownloadFile(const std::string& url, ResultCallback callback, ProgressCallback progress, float secondTimeout,
                        bool isCacheWWW, int maxRetry, float wait);
    // Starts attempt `retryCount` + 1 at once, or answers with none when `retryCount` has
    // reached `maxRetry`.
    void RetryAttempDownloadFile(const std::string& url, ResultCallback callback, ProgressCallback progress, float secondTimeout,
                                 bool isCacheWWW, int maxRetry, int retryCount);

    // Polls that see no progress in a row before the routine rests for a moment.
    static constexpr int frozenPollsBeforeRest = 20;
    static constexpr float restSeconds = 0.05f;

private:
    engine::Routine Download(std::string url, ResultCallback callback, ProgressCallback progress, float secondTimeout,
                             bool isCacheWWW, int maxRetry, int retryCount, float wait);
};

}  // namespace Kestrova::Utils
