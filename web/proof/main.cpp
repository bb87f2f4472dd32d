// A proof that the browser build's libraries link and run together in a page: SDL2 opens a
// WebGL 2 context and clears frames, SQLite stores and reads a row, and libcrypto computes the
// digests, key derivation and cipher the game's start-up uses, and a count of runs survives a
// reload in the browser's IndexedDB. The page reads the outcome from the line starting
// "proof:" and from window.proofResult (window.proofSynced once the count is stored).
#include <AL/alc.h>
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Known answers from the published test vectors, so a miscompiled library cannot pass.
std::string CheckCrypto() {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
    if (Hex(digest, sizeof digest) != "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")
        return "sha256 mismatch";

    unsigned char md5[EVP_MAX_MD_SIZE];
    unsigned int md5Length = 0;
    if (EVP_Digest("abc", 3, md5, &md5Length, EVP_md5(), nullptr) != 1 ||
        Hex(md5, md5Length) != "900150983cd24fb0d6963f7d28e17f72")
        return "md5 mismatch";

    // RFC 6070, case 2: "password", "salt", 2 iterations, HMAC-SHA1.
    unsigned char derived[20];
    if (PKCS5_PBKDF2_HMAC("password", 8, reinterpret_cast<const unsigned char*>("salt"), 4, 2, EVP_sha1(),
                          sizeof derived, derived) != 1 ||
        Hex(derived, sizeof derived) != "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957")
        return "pbkdf2 mismatch";

    // AES-128-CBC with PKCS#7 padding, there and back.
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::string plain = "a diamond count";
    std::vector<unsigned char> sealed(plain.size() + 16), opened(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key) == 1 &&
              EVP_EncryptUpdate(ctx, sealed.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, sealed.data() + n, &tail) == 1;
    sealed.resize(n + tail);
    ok = ok && sealed.size() == 16 && EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key) == 1 &&
         EVP_DecryptUpdate(ctx, opened.data(), &n, sealed.data(), static_cast<int>(sealed.size())) == 1 &&
         EVP_DecryptFinal_ex(ctx, opened.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok || std::string(opened.begin(), opened.begin() + n + tail) != plain) return "aes mismatch";
    return {};
}

std::string CheckSqlite() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return "sqlite open failed";
    std::string value;
    char* error = nullptr;
    int rc = sqlite3_exec(db,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                          "INSERT INTO prefs VALUES('diamonds', 42);",
                          nullptr, nullptr, &error);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='diamonds'", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = std::to_string(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return value == "42" ? std::string() : "sqlite round trip failed";
}

// The preference store's road in the browser: an SQLite file on the IndexedDB-backed folder
// that the page mounted and filled before main, one more run counted in it, and the folder
// written back at once, so that a reload finds the count. Also tells which journal modes work.
std::string CountRun(int& runs, std::string& journal) {
    sqlite3* db = nullptr;
    if (sqlite3_open("/persist/proof.db", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "sqlite cannot open /persist/proof.db";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        journal = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    stmt = nullptr;
    char* error = nullptr;
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS runs(n INTEGER);"
                          "INSERT INTO runs VALUES(1);",
                          nullptr, nullptr, &error);
    std::string failure;
    if (rc != SQLITE_OK) {
        failure = std::string("sqlite write on /persist failed: ") + (error ? error : "?");
    } else if (sqlite3_prepare_v2(db, "SELECT count(*) FROM runs", -1, &stmt, nullptr) == SQLITE_OK &&
               sqlite3_step(stmt) == SQLITE_ROW) {
        runs = sqlite3_column_int(stmt, 0);
    } else {
        failure = "sqlite read on /persist failed";
    }
    sqlite3_finalize(stmt);
    sqlite3_free(error);
    sqlite3_close(db);
    if (failure.empty()) {
        EM_ASM({
            FS.syncfs(false, function (err) { window.proofSynced = err ? String(err) : 'ok'; });
        });
    }
    return failure;
}

// The seams the engine will need besides: exceptions caught (the service layer catches them
// at its boundaries), an OpenAL device from emscripten's own OpenAL, and HTTP through the
// browser's fetch, here for the page's own file.
std::string CheckExceptions() {
    try {
        throw std::runtime_error("thrown");
    } catch (const std::runtime_error& e) {
        return std::string(e.what()) == "thrown" ? std::string() : "exception lost its message";
    }
    return "exception not caught";
}

std::string CheckOpenAl() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return "no OpenAL device";
    ALCcontext* context = alcCreateContext(device, nullptr);
    bool ok = context && alcMakeContextCurrent(context);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return ok ? std::string() : "no OpenAL context";
}

void OnFetched(emscripten_fetch_t* fetch) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %llu", fetch->status, static_cast<unsigned long long>(fetch->numBytes));
    EM_ASM({ window.proofFetched = UTF8ToString($0); }, text);
    emscripten_fetch_close(fetch);
}

void StartFetch() {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnFetched;
    attr.onerror = OnFetched;
    emscripten_fetch(&attr, "index.html");
}

SDL_Window* window = nullptr;
int runs = 0;
std::string journal;
int frames = 0;
std::string failure;

void Report(const std::string& outcome) {
    std::printf("proof: %s\n", outcome.c_str());
    std::fflush(stdout);
    EM_ASM({ window.proofResult = UTF8ToString($0); }, outcome.c_str());
}

// One frame per animation frame of the browser: clear to a known colour and, on the third
// frame, read a pixel back to show the context really draws.
void Frame() {
    glViewport(0, 0, 320, 240);
    glClearColor(0.2f, 0.6f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (++frames == 3) {
        unsigned char pixel[4] = {};
        glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        char text[160];
        std::snprintf(text, sizeof text, "ok runs=%d journal=%s gl=%s pixel=%d,%d,%d sqlite=%s", runs, journal.c_str(),
                      glGetString(GL_VERSION), pixel[0], pixel[1], pixel[2], sqlite3_libversion());
        if (pixel[0] != 51 || pixel[1] != 153 || pixel[2] != 77)
            Report(std::string("fail: cleared pixel reads ") + text);
        else
            Report(text);
    }
}

}  // namespace

int main() {
    if (std::string c = CheckCrypto(); !c.empty()) failure = c;
    if (std::string s = CheckSqlite(); !s.empty() && failure.empty()) failure = s;
    if (std::string r = CountRun(runs, journal); !r.empty() && failure.empty()) failure = r;
    if (std::string x = CheckExceptions(); !x.empty() && failure.empty()) failure = x;
    if (std::string a = CheckOpenAl(); !a.empty() && failure.empty()) failure = a;
    if (!failure.empty()) {
        Report("fail: " + failure);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Report(std::string("fail: SDL_Init: ") + SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("proof", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) {
        Report(std::string("fail: no WebGL 2 context: ") + SDL_GetError());
        return 1;
    }
    StartFetch();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
