/*
 * Runs each download as a routine that polls its request and either hands over the result or drops
 * the request for a fresh attempt. OnDownloadFile starts attempt 0; Download passes a failed one
 * to RetryAttempDownloadFile, which starts the next or reports an empty request. The callbacks
 * move along this chain, so the result callback is called once however many attempts were made.
 */
#include "services/utils/DownloadFileUtil.h"
#include "engine/core/Time.h"
#include "services/utils/GlobalData.h"
#include "services/utils/ResourceLoaderManager.h"
#include "services/utils/Singleton.h"

namespace Kestrova::Utils {

void DownloadFileUtil::Start() {
    if (!entity().GetComponent<GlobalData>()) entity().AddComponent<GlobalData>();
}

void DownloadFileUtil::OnDownloadFile(const std::string& url, ResultCallback callback, ProgressCallback progress,
                                      float secondTimeout, bool isCacheWWW, int maxRetry, float wait) {
    if (url.empty()) {
        if (callback) callback({});
        return;
    }
    if (secondTimeout < 0) secondTimeout = 1;
    StartRoutine(Download(url, std::move(callback), std::move(progress), secondTimeout, isCacheWWW, maxRetry, 0, wait));
}

void DownloadFileUtil::RetryAttempDownloadFile(const std::string& url, ResultCallback callback, ProgressCallback progress,
                                               float secondTimeout, bool isCacheWWW, int maxRetry, int retryCount) {
    // retryCount numbers the attempts from 0, so a maxRetry of 2 allows attempts 0, 1 and 2, three
    // in all. Retries pass a wait of 0.
    if (retryCount < maxRetry) {
        StartRoutine(
            Download(url, std::move(callback), std::move(progress), secondTimeout, isCacheWWW, maxRetry, retryCount + 1, 0));
        return;
    }
    if (callback) callback({});
}

// The arguments are taken by value because the routine can outlive the caller's strings and
// callbacks once it suspends.
engine::Routine DownloadFileUtil::Download(std::string url, ResultCallback callback, ProgressCallback progress,
                                           float secondTimeout, bool isCacheWWW, int maxRetry, int retryCount, float wait) {
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    auto& loader = Singleton<ResourceLoaderManager>::Instance();
    // Looked up after the wait, so a copy cached in the meantime is used.
    if (engine::HttpRequest cached = loader.GetWWW(url)) {
        if (callback) callback(cached);
        if (progress) progress(1);
        co_return;
    }

    engine::HttpRequest download = engine::HttpRequest::Get(url);
    float lastProgress = 0;
    size_t lastBytes = 0;
    // Real time, so the time-out means the same at any frame rate and while the game is paused.
    double movedAt = engine::Time::realtimeSinceStartup();
    bool failed = false;
    int frozenPolls = 0;
    for (;;) {
        if (download.done()) {
            // Here failed can only have been set by an earlier poll that saw an error.
            if (failed) break;
            if (isCacheWWW) loader.AddWWW(url, download);
            if (callback) callback(download);
            co_return;
        }
        float now = download.progress();
        size_t bytes = download.bytes().size();
        // A reply without a length shows no progress until it ends; its arriving bytes count.
        if (now == lastProgress && bytes == lastBytes) {
            // With a secondTimeout of 5, a transfer that last moved at 10.0 s is dropped at the
            // first poll after 15.0 s; any movement restarts the count.
            if (engine::Time::realtimeSinceStartup() - movedAt > secondTimeout) {
                failed = true;
                break;
            }
            if (progress) progress(lastProgress);
            if (++frozenPolls > frozenPollsBeforeRest) {
                frozenPolls = 0;
                co_await engine::WaitForSecondsRealtime(restSeconds);
            }
        } else {
            lastProgress = now;
            lastBytes = bytes;
            movedAt = engine::Time::realtimeSinceStartup();
            if (progress) progress(now);
        }
        if (!download.error().empty()) failed = true;
        co_await engine::NextFrame();
    }
    // The stalled transfer is dropped, not reused; stopping it frees its connection.
    download.Dispose();
    // The unchanged retryCount is passed, since RetryAttempDownloadFile does the adding.
    RetryAttempDownloadFile(url, std::move(callback), std::move(progress), secondTimeout, isCacheWWW, maxRetry, retryCount);
}

}  // namespace Kestrova::Utils
