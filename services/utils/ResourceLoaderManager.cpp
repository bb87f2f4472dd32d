/*
 * Fetches pictures by URL and keeps them in three caches: finished downloads, textures and
 * sprites. A request tries the nearest cache first and goes to the network last, storing its
 * result on the way back. DownloadSprite also gathers callers asking for the same URL in dicWait,
 * so one download answers them all. DownloadSpriteDefault can keep a PNG copy on disk and load
 * that the next time. The release methods at the end free the engine objects and drop the cache
 * entries that refer to them.
 */
#include "services/utils/ResourceLoaderManager.h"
#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"
#include "services/utils/DownloadFileUtil.h"
#include "services/utils/FileUtilities.h"
#include <algorithm>
#include <exception>

namespace Kestrova::Utils {

// An empty request stands for "not kept", and a kept download that carries an error counts as that
// too.
engine::HttpRequest ResourceLoaderManager::GetWWW(const std::string& url) const {
    if (url.empty()) return {};
    auto it = dicResourceLoader.find(url);
    if (it == dicResourceLoader.end() || !it->second || !it->second.error().empty()) return {};
    return it->second;
}

// Failed downloads are not stored, so they cannot replace a good entry under the same key.
void ResourceLoaderManager::AddWWW(const std::string& key, const engine::HttpRequest& download) {
    if (download && download.error().empty()) dicResourceLoader[key] = download;
}

void ResourceLoaderManager::ClearWWW(const std::string& url) { dicResourceLoader.erase(url); }

// A failed download reaches `error` only when needRetry is set and maxRetry is used up; without
// needRetry neither callback runs.
void ResourceLoaderManager::DownLoadTexture(const std::string& url, TextureCallback callback, ErrorCallback error, bool needRetry,
                                            int maxRetry, float wait) {
    if (url.empty()) {
        if (error) error();
        return;
    }
    if (auto it = dicTextureLoader.find(url); it != dicTextureLoader.end()) {
        if (callback) callback(it->second);
        return;
    }
    if (engine::HttpRequest cached = GetWWW(url)) {
        if (auto texture = cached.texture()) {
            dicTextureLoader[url] = texture;
            if (callback) callback(texture);
        }
        return;
    }
    auto onResult = [this, url, callback, error, needRetry, maxRetry, wait](engine::HttpRequest download) {
        if (download && download.error().empty()) {
            // A reply that is no picture answers with none and is not kept as a texture.
            auto texture = download.texture();
            if (texture) dicTextureLoader[url] = texture;
            if (callback) callback(texture);
            return;
        }
        if (!needRetry) return;
        if (maxRetry <= 0) {
            if (error) error();
            return;
        }
        // With maxRetry 2, a failure starts a second round with 1, then a third with 0, whose
        // failure calls `error`. Each round passes downloadRetries on to the downloader as well.
        int lowered = maxRetry - 1;
        DownLoadTexture(url, callback, error, needRetry, lowered, wait);
        engine::Log::Error("retry: " + std::to_string(lowered));
    };
    DownloadFileUtil::Instance().OnDownloadFile(
        url, std::move(onResult), [](float) {}, downloadTimeout, true, downloadRetries, wait);
}

void ResourceLoaderManager::DownloadSprite(const std::string& url, SpriteCallback callback) {
    if (url.empty()) return;
    if (auto it = dicSpriteLoader.find(url); it != dicSpriteLoader.end()) {
        // An entry can outlast its sprite, so a dead one is dropped and the picture is fetched
        // again.
        if (it->second && it->second->alive()) {
            if (callback) callback(it->second);
            return;
        }
        dicSpriteLoader.erase(it);
    }
    // An entry here means a request for this URL is under way, so later callers only join it. Each
    // way out of that request must therefore end in AnswerWaiting, or the entry would stay and
    // hold later callers too.
    if (auto it = dicWait.find(url); it != dicWait.end()) {
        it->second.push_back(std::move(callback));
        return;
    }
    // Registered before DownLoadTexture is called, since a cached texture is answered within that
    // call.
    dicWait[url].push_back(std::move(callback));
    // A kept download that holds no picture would answer nothing below.
    if (engine::HttpRequest cached = GetWWW(url); cached && !dicTextureLoader.count(url) && !cached.texture()) {
        AnswerWaiting(url, nullptr);
        return;
    }
    auto onTexture = [this, url](std::shared_ptr<engine::Texture2D> texture) {
        std::shared_ptr<engine::Sprite> sprite;
        if (texture && !texture->destroyed()) {
            // Halves are taken with integer division before subtracting.
            int w = texture->width(), h = texture->height();
            // Cuts the centred square: 100 wide and 51 high gives side 51 and x = 50 - 25 = 25,
            // where (100 - 51) / 2 would give 24.
            int side = w > h ? h : w;
            int x = w > h ? w / 2 - h / 2 : 0;
            int y = w > h ? 0 : h / 2 - w / 2;
            sprite = engine::Sprite::Create(texture, glm::vec4(x, y, side, side), {0.5f, 0.5f});
        }
        // Only a real sprite is cached, but the callers are answered either way, with null for a
        // failure.
        if (sprite) dicSpriteLoader[url] = sprite;
        AnswerWaiting(url, sprite);
    };
    // needRetry with no retries left: the failure is reported at once, after the download's own
    // attempts, so the waiting callers hear of it.
    DownLoadTexture(
        url, std::move(onTexture), [this, url] { AnswerWaiting(url, nullptr); }, true, 0, 0);
}

void ResourceLoaderManager::AnswerWaiting(const std::string& url, const std::shared_ptr<engine::Sprite>& sprite) {
    // Taken out first, so a caller that asks again is served from the sprite cache or starts anew.
    auto waiting = dicWait.extract(url);
    // A second answer for the same URL finds no entry, so no caller is told twice.
    if (!waiting) return;
    for (auto& callback : waiting.mapped())
        if (callback) callback(sprite);
}

// The callback runs only with a finished sprite; a failed download or a reply that is no picture
// leaves it uncalled.
void ResourceLoaderManager::DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal) {
    std::string fileName = FileNameOf(url);
    if (url.empty()) return;
    std::string load = url;
    bool local = false;
    if (cacheLocal && CheckExistCacheFile(fileName)) {
        // From here the caches are keyed by `load`, so a picture read from disk is kept under its
        // file URL and not under `url`.
        load = GetPathFileCache(fileName);
        local = true;
    }
    if (auto it = dicSpriteLoader.find(load); it != dicSpriteLoader.end()) {
        if (it->second && it->second->alive()) {
            if (callback) callback(it->second);
            return;
        }
        dicSpriteLoader.erase(it);
    }
    auto onTexture = [this, load, fileName, cacheLocal, local, callback](std::shared_ptr<engine::Texture2D> texture) {
        if (!texture) return;
        auto sprite = engine::Sprite::Create(texture);
        if (!sprite) return;
        dicSpriteLoader[load] = sprite;
        if (cacheLocal && !local) SaveToLocalCacheFile(*texture, fileName);
        if (callback) callback(sprite);
    };
    DownLoadTexture(load, std::move(onTexture), nullptr, false, 0, 0);
}

// A comma cuts as well as a slash: "a/b,c.png" gives "c.png". Text ending in a separator gives an
// empty name.
std::string ResourceLoaderManager::FileNameOf(const std::string& url) {
    size_t cut = url.find_last_of("/\\,");
    return cut == std::string::npos ? url : url.substr(cut + 1);
}

std::string ResourceLoaderManager::GetLocalCachePath(const std::string& fileName) const {
    // Only the last segment is a name; control characters (NUL above all) would change which
    // file the system opens.
    size_t cut = fileName.find_last_of("/\\");
    std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    // ".png" may stand anywhere in the name: "pic.jpg" becomes "pic.jpg.png", while "pic.png?v=2"
    // stays as it is.
    if (name.find(".png") == std::string::npos) name += ".png";
    return FileUtilities::GetWritablePath("") + name;
}

std::string ResourceLoaderManager::GetPathFileCache(const std::string& fileName) const {
    // The request decodes %XX in file URLs; a literal "%" must survive that unchanged.
    std::string url = "file://";
    // A file named "a%20.png" is written as "a%2520.png", which decodes back to the real name.
    for (char c : GetLocalCachePath(fileName)) {
        if (c == '%') url += "%25";
        else url += c;
    }
    return url;
}

bool ResourceLoaderManager::CheckExistCacheFile(const std::string& fileName) const {
    // The path already contains the writable folder; without `true` it would be prefixed a second
    // time.
    return FileUtilities::IsFileExist(GetLocalCachePath(fileName), true);
}

void ResourceLoaderManager::SaveToLocalCacheFile(const engine::Texture2D& texture, const std::string& fileName) {
    std::vector<uint8_t> png = texture.EncodeToPNG();
    if (png.empty()) {
        engine::Log::Error("ResourceLoaderManager: no PNG for " + engine::UrlForLog(fileName));
        return;
    }
    FileUtilities::SaveFile(png, GetLocalCachePath(fileName), true);
}

void ResourceLoaderManager::DisposeWWW(const std::string& url, engine::HttpRequest download) {
    if (!download) return;
    try {
        if (download.hasAssetBundle()) download.assetBundle()->Unload(false);
        else if (download.hasTexture()) download.texture()->Destroy();
        download.Dispose();
        dicSpriteLoader.erase(url);
        dicTextureLoader.erase(url);
        dicResourceLoader.erase(url);
    } catch (const std::exception& e) {
        engine::Log::Error("Unload Resource Exception:" + engine::UrlForLog(url) + e.what());
    }
}

void ResourceLoaderManager::RemoveTexture(const std::string& url) {
    try {
        auto it = dicTextureLoader.find(url);
        if (it == dicTextureLoader.end()) return;
        // This copy keeps the texture object alive after its cache entry is erased, for the
        // comparison with the sprites below. They are matched by texture and not by URL, so a
        // sprite kept under another key goes too.
        std::shared_ptr<engine::Texture2D> texture = it->second;
        if (texture) texture->Destroy();
        dicTextureLoader.erase(it);
        dicResourceLoader.erase(url);
        // A sprite must not outlive the pixels it shows.
        if (texture)
            std::erase_if(dicSpriteLoader, [&](const auto& entry) { return entry.second && entry.second->texture == texture; });
    } catch (const std::exception&) {
        engine::Log::Error("Unload Resource Not Find");
    }
}

void ResourceLoaderManager::FreeAudioAndAssetBundle() {
    // Erasing while the loop walks the map would invalidate its iterator, so the URLs are
    // collected and erased afterwards.
    std::vector<std::string> freed;
    try {
        for (auto& [url, download] : dicResourceLoader) {
            if (!download || !download.error().empty()) continue;
            // A bundle download is freed whether or not its bundle was opened yet; opening it
            // here only reads the archive's directory.
            auto bundle = download.assetBundle();
            if (bundle) bundle->Unload(true);
            // Besides bundles, only URLs containing ".mp3" are freed; other downloads, pictures
            // among them, stay cached.
            if (bundle || url.find(".mp3") != std::string::npos) {
                download.Dispose();
                freed.push_back(url);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unload Resource Exception:") + e.what());
    }
    // Disposed downloads never stay cached, even after an error.
    for (const auto& url : freed) dicResourceLoader.erase(url);
}

// Destroys the textures of kept downloads; a texture found only in dicTextureLoader just loses the
// cache's reference. dicWait is left alone, so a running download still answers its callers and
// fills the caches again.
void ResourceLoaderManager::FreeMemory() {
    try {
        for (auto& [url, download] : dicResourceLoader) {
            if (!download) continue;
            if (download.hasAssetBundle()) download.assetBundle()->Unload(true);
            if (auto clip = download.audioClip()) clip->UnloadAudioData();
            if (download.hasTexture()) download.texture()->Destroy();
            download.Dispose();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unload Resource Exception:") + e.what());
    }
    // Outside the try block, so the caches are emptied even when freeing one download threw.
    dicSpriteLoader.clear();
    dicTextureLoader.clear();
    dicResourceLoader.clear();
}

}  // namespace Kestrova::Utils
