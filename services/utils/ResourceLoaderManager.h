#pragma once
#include "engine/net/HttpRequest.h"
#include "engine/presentation/Sprite.h"
#include "engine/presentation/Texture2D.h"
#include "services/utils/Singleton.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::Utils {

// Turns URLs into textures and sprites for the interface and keeps what it fetched: finished
// downloads, textures and sprites per URL in memory, and downloaded images as PNG files in the
// writable folder when asked. Main thread only.
class ResourceLoaderManager : public Singleton<ResourceLoaderManager> {
public:
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;
    using ErrorCallback = std::function<void()>;

    std::map<std::string, engine::HttpRequest> dicResourceLoader;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> dicTextureLoader;
    std::map<std::string, std::shared_ptr<engine::Sprite>> dicSpriteLoader;
    // Square-sprite requests waiting for a download under way; all of them are answered.
    std::map<std::string, std::vector<SpriteCallback>> dicWait;

    // The cached download, if it finished without error.
    engine::HttpRequest GetWWW(const std::string& url) const;
    // Keeps only a download without error.
    void AddWWW(const std::string& key, const engine::HttpRequest& download);
    // Forgets the download without freeing it.
    void ClearWWW(const std::string& url);
    const std::map<std::string, engine::HttpRequest>& GetLoader() const { return dicResourceLoader; }

    // With `needRetry`, a failed download is tried again `maxRetry` more times and then
    // reported to `error`; without it a failure calls nothing. An empty URL calls `error`.
    void DownLoadTexture(const std::string& url, TextureCallback callback, ErrorCallback error, bool needRetry, int maxRetry,
                         float wait);
    // The largest centred square of the image. Requests for a URL already downloading share
    // that download; a download that fails answers every caller with none.
    void DownloadSprite(const std::string& url, SpriteCallback callback);
    // The whole image; with `cacheLocal` kept as a PNG file and read from it on later runs.
    void DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal);

    void SaveToLocalCacheFile(const engine::Texture2D& texture, const std::string& fileName);
    bool CheckExistCacheFile(const std::string& fileName) const;
    // The "file://" URL of the cache file.
    std::string GetPathFileCache(const std::string& fileName) const;
    // The cache file's path: the writable folder, the file name's last segment after "/" or
    // "\\", and ".png" unless the name holds it already. It never leaves the writable folder.
    std::string GetLocalCachePath(const std::string& fileName) const;
    // The last piece of a URL split at "/", "\\" and ",".
    static std::string FileNameOf(const std::string& url);

    void DisposeWWW(const std::string& url, engine::HttpRequest download);
    // Destroys the URL's texture and drops its download and every sprite made from it.
    void RemoveTexture(const std::string& url);
    void FreeAudioAndAssetBundle();
    // Frees every cached download, texture and sprite; requests under way stay waiting.
    void FreeMemory();

    static constexpr float downloadTimeout = 5;
    static constexpr int downloadRetries = 3;

private:
    void AnswerWaiting(const std::string& url, const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace Kestrova::Utils
