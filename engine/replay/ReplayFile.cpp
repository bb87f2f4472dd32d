/*
 * Turns a recorded session into one run of bytes and back, and keeps those bytes on disk. Encode
 * appends the parts in a fixed order and ends with a checksum over all of them; Decode checks that
 * checksum, then walks the same order with a Cursor, testing lengths and ranges as it goes. The
 * two must change together, along with kFormat, or older files would be misread. Write and Read
 * put file access around them, and the small helpers at the top define how numbers, floats and
 * texts look in the bytes.
 */
#include "engine/replay/ReplayFile.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/replay/Checksum.h"
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::string_view kMagic = "TNREPLAY";
// What a frame carries beyond its flags: only what differs from the frame before.
enum : uint8_t { kTime = 1, kPosition = 2, kHeld = 4, kTouches = 8, kKnownFlags = 15 };
constexpr float kMaxFrameTime = 3600;  // a frame longer than an hour is no frame a host gives
// Decode refuses coordinates and touch counts beyond these two; the limits themselves still pass.
constexpr float kMaxCoordinate = 1e6f;
constexpr int kMaxTouches = 16;

// Appends the lowest `bytes` bytes of v, low byte first whatever the machine's own order, and
// drops the higher ones. Put(out, 0x0102, 2) appends 02 01.
void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
}
// Stores the bit pattern, so the value comes back exactly, -0.0 included.
void PutFloat(std::string& out, float f) { Put(out, std::bit_cast<uint32_t>(f), 4); }
// The length goes first, so the text may hold any byte, zeros too. It must stay under 4 GiB for
// its length to fit the 4 bytes.
void PutBlock(std::string& out, const std::string& text) {
    Put(out, text.size(), 4);
    out += text;
}

// Reads forward through the bytes; any read past the end marks it short.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : _bytes(bytes) {}
    // Undoes Put, for n up to 8. After one failed read `_short` stays set and later reads give 0,
    // so a caller may read several values and ask isShort() once. `_at` never passes the end, so
    // the subtraction cannot wrap.
    uint64_t Get(int n) {
        if (_short || _bytes.size() - _at < size_t(n)) {
            _short = true;
            return 0;
        }
        uint64_t v = 0;
        // Through uint8_t first: where char is signed, 0xff would widen to 64 set bits and spoil
        // the bytes above it.
        for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(_bytes[_at + size_t(i)])) << (8 * i);
        _at += size_t(n);
        return v;
    }
    float GetFloat() { return std::bit_cast<float>(uint32_t(Get(4))); }
    // Returns a view into the bytes the Cursor was given, not a copy, so it lives only as long as
    // they do. With 10 bytes left, a length of 7 fails: the length itself takes 4 and only 6
    // remain.
    std::string_view Block() {
        uint64_t n = Get(4);
        if (_short || _bytes.size() - _at < n) {
            _short = true;
            return {};
        }
        auto s = _bytes.substr(_at, size_t(n));
        _at += size_t(n);
        return s;
    }
    bool isShort() const { return _short; }
    size_t left() const { return _bytes.size() - _at; }

private:
    std::string_view _bytes;
    size_t _at = 0;
    bool _short = false;
};

// Each preference becomes [key, type, value]. The type name lets HeaderFromJson tell a float's
// bits from an int, since both are whole numbers in the JSON: the float 1.0 is written as
// 1065353216.
nlohmann::json StoreToJson(const std::vector<std::pair<std::string, PreferenceStore::Value>>& store) {
    auto out = nlohmann::json::array();
    for (auto& [key, value] : store) {
        if (auto* i = std::get_if<int>(&value)) out.push_back({key, "int", *i});
        // A float by its bits: exact, and a NaN survives JSON.
        else if (auto* f = std::get_if<float>(&value)) out.push_back({key, "float", std::bit_cast<uint32_t>(*f)});
        else out.push_back({key, "string", std::get<std::string>(value)});
    }
    return out;
}

// One line, no indentation. Bytes that are not valid UTF-8 become U+FFFD, where the library's
// default would throw; such a text does not come back exactly as it was.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Reads the header's members, naming the first that is missing or of the wrong kind.
class HeaderReader {
public:
    explicit HeaderReader(const nlohmann::json& j) : _j(j) {}
    std::string error;

    // The type of `into` picks the check, and any type but bool, string and uint64_t is read as a
    // window size. On failure `into` keeps its value and reading can go on, as the caller looks at
    // `error` after the last member.
    template <class T>
    void Member(const char* name, T& into, bool required = true) {
        auto it = _j.find(name);
        if (it == _j.end()) {
            if (required) Fail(std::string("'") + name + "' is missing");
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) return Fail(std::string("'") + name + "' is not true or false");
            into = it->get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) return Fail(std::string("'") + name + "' is not a text");
            into = it->get<std::string>();
        } else if constexpr (std::is_same_v<T, uint64_t>) {
            if (!it->is_number_unsigned()) return Fail(std::string("'") + name + "' is not a whole number");
            into = it->get<uint64_t>();
        } else {
            // The range is tested in 64 bits before narrowing to int, so 4294967297 is refused and
            // not turned into 1.
            if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 65536)
                return Fail(std::string("'") + name + "' is not a size from 1 to 65536");
            into = it->get<int>();
        }
    }
    void Fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

private:
    const nlohmann::json& _j;
};

// The defaults in Header do not stand in for missing members: all but `about` are required.
// Members with other names are ignored.
Result<ReplayFile::Header> HeaderFromJson(const nlohmann::json& j) {
    ReplayFile::Header h;
    if (!j.is_object()) return Failure{"not a JSON object"};
    HeaderReader r(j);
    r.Member("build", h.build);
    r.Member("host", h.host);
    r.Member("scene", h.scene);
    r.Member("seed", h.seed);
    r.Member("canvas", h.canvas);
    r.Member("physics", h.physics);
    r.Member("http", h.http);
    r.Member("poses", h.poses);
    r.Member("console", h.console);
    r.Member("windowWidth", h.windowWidth);
    r.Member("windowHeight", h.windowHeight);
    r.Member("device", h.device);
    r.Member("buildSettings", h.buildSettings);
    r.Member("buildSettingsDigest", h.buildSettingsDigest);
    if (!r.error.empty()) return Failure{r.error};
    if (h.host != "window" && h.host != "headless" && h.host != "sim") return Failure{"'host' is no host this build knows"};
    auto store = j.find("store");
    if (store == j.end() || !store->is_array()) return Failure{"'store' is not a list"};
    for (size_t i = 0; i < store->size(); ++i) {
        const auto& e = (*store)[i];
        std::string where = "'store' entry " + std::to_string(i + 1);
        if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string())
            return Failure{where + " is not [key, type, value]"};
        const std::string type = e[1].get<std::string>();
        // A value must fit its named type before it is narrowed. An "int" of 3000000000 is past
        // INT32_MAX, matches no branch and fails the whole header.
        if (type == "int" && e[2].is_number_integer() && e[2].get<int64_t>() >= INT32_MIN && e[2].get<int64_t>() <= INT32_MAX)
            h.store.emplace_back(e[0].get<std::string>(), int(e[2].get<int64_t>()));
        else if (type == "float" && e[2].is_number_unsigned() && e[2].get<uint64_t>() <= UINT32_MAX)
            h.store.emplace_back(e[0].get<std::string>(), std::bit_cast<float>(uint32_t(e[2].get<uint64_t>())));
        else if (type == "string" && e[2].is_string()) h.store.emplace_back(e[0].get<std::string>(), e[2].get<std::string>());
        else return Failure{where + " holds no int, float or string value"};
    }
    // A missing `about`, or one that is no object, leaves the empty object and is no error.
    if (auto about = j.find("about"); about != j.end() && about->is_object()) h.about = *about;
    return h;
}

}  // namespace

// A frame takes 1 byte when time, position and touch count repeat, and at most 17: flags 1, time
// 4, position 8, touches 4.
std::string ReplayFile::Encode() const {
    std::string out(kMagic);
    Put(out, kFormat, 2);
    nlohmann::json h = {{"build", header.build},
                        {"host", header.host},
                        {"scene", header.scene},
                        {"seed", header.seed},
                        {"canvas", header.canvas},
                        {"physics", header.physics},
                        {"http", header.http},
                        {"poses", header.poses},
                        {"console", header.console},
                        {"windowWidth", header.windowWidth},
                        {"windowHeight", header.windowHeight},
                        {"device", header.device},
                        {"buildSettings", header.buildSettings},
                        {"buildSettingsDigest", header.buildSettingsDigest},
                        {"store", StoreToJson(header.store)},
                        {"about", header.about}};
    PutBlock(out, Dump(h));
    Put(out, frames.size(), 4);
    // The first frame is stored as a difference too, from a default frame; Decode starts from the
    // same one.
    ReplayFrame before;
    for (const ReplayFrame& f : frames) {
        // kHeld is the state itself, set anew for each frame; the other flags say that a value
        // follows.
        uint8_t flags = f.pointer.held ? kHeld : 0;
        // Compared by bits: with ==, -0.0 would pass for 0.0 and the replay would be handed a
        // different float.
        if (std::bit_cast<uint32_t>(f.frameTime) != std::bit_cast<uint32_t>(before.frameTime)) flags |= kTime;
        if (std::bit_cast<uint64_t>(f.pointer.position) != std::bit_cast<uint64_t>(before.pointer.position)) flags |= kPosition;
        if (f.pointer.touchCount != before.pointer.touchCount) flags |= kTouches;
        out += char(flags);
        if (flags & kTime) PutFloat(out, f.frameTime);
        if (flags & kPosition) {
            PutFloat(out, f.pointer.position.x);
            PutFloat(out, f.pointer.position.y);
        }
        if (flags & kTouches) Put(out, uint32_t(f.pointer.touchCount), 4);
        before = f;
    }
    Put(out, answers.size(), 4);
    for (const auto& a : answers) {
        Put(out, a.request, 4);
        Put(out, a.frame, 4);
        Put(out, uint32_t(a.status), 4);
        PutBlock(out, a.url);
        PutBlock(out, a.error);
        PutBlock(out, std::string(a.body.begin(), a.body.end()));
    }
    PutBlock(out, Dump(outcome));
    // The checksum is worked out before Put appends to `out`, so it covers everything but itself.
    Put(out, Checksum::Of(out), 8);
    return out;
}

// The format is tested before the checksum, so a file of another format is reported as that and
// not as damaged.
Result<ReplayFile> ReplayFile::Decode(std::string_view bytes, const std::string& source) {
    auto damaged = [&](const std::string& why) { return Failure{source + ": damaged replay (" + why + ")"}; };
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
        return Failure{source + ": not a replay (it does not begin as one)"};
    Cursor c(bytes.substr(kMagic.size()));
    const uint64_t format = c.Get(2);
    if (c.isShort()) return damaged("it ends early");
    if (format != kFormat)
        return Failure{source + ": a replay of format " + std::to_string(format) + ", and this build reads format " +
                       std::to_string(kFormat) + " only"};
    // The seal first: a cut or changed file is refused before any of it is believed.
    if (bytes.size() < kMagic.size() + 2 + 8) return damaged("it ends early");
    // At least 18 bytes are here (magic 8, format 2, seal 8), so taking 8 off the end cannot wrap.
    const std::string_view sealed = bytes.substr(0, bytes.size() - 8);
    uint64_t seal = 0;
    for (int i = 0; i < 8; ++i) seal |= uint64_t(uint8_t(bytes[bytes.size() - 8 + size_t(i)])) << (8 * i);
    if (Checksum::Of(sealed) != seal) return damaged("its checksum does not match: cut short or changed");
    Cursor in(sealed.substr(kMagic.size() + 2));

    ReplayFile file;
    auto headerText = in.Block();
    if (in.isShort()) return damaged("the header ends early");
    auto headerJson = OutsideJson::Parse(headerText, "header");
    if (!headerJson) return damaged(headerJson.error());
    auto header = HeaderFromJson(*headerJson);
    if (!header) return damaged("header: " + header.error());
    file.header = std::move(*header);

    const uint64_t count = in.Get(4);
    if (in.isShort()) return damaged("the frame count is missing");
    if (count > kMaxFrames) return damaged("more frames than a replay holds");
    // Each frame takes at least its flags byte, so the count cannot promise more than is there.
    if (count > in.left()) return damaged("fewer frames than it counts");
    // By now the count is bounded by kMaxFrames and by the bytes left, which bounds this
    // allocation.
    file.frames.reserve(size_t(count));
    // Declared outside the loop so that whatever a frame's flags leave out keeps its value from
    // the frame before. Inside the loop, each unchanged time or position would fall back to the
    // default.
    ReplayFrame f;
    for (uint64_t i = 0; i < count; ++i) {
        auto bad = [&](const char* why) { return damaged("frame " + std::to_string(i + 1) + ": " + why); };
        // Past the end this gives 0, which passes the flag test; isShort() below then refuses the
        // frame.
        const uint8_t flags = uint8_t(in.Get(1));
        if (flags & ~kKnownFlags) return bad("unknown flags");
        f.pointer.held = (flags & kHeld) != 0;
        if (flags & kTime) f.frameTime = in.GetFloat();
        if (flags & kPosition) {
            f.pointer.position.x = in.GetFloat();
            f.pointer.position.y = in.GetFloat();
        }
        // Back through int32_t, so a stored 0xffffffff becomes -1 and fails the range check.
        if (flags & kTouches) f.pointer.touchCount = int(int32_t(uint32_t(in.Get(4))));
        if (in.isShort()) return bad("it ends early");
        // isfinite is needed for NaN, which would slip through both comparisons.
        if (!std::isfinite(f.frameTime) || f.frameTime < 0 || f.frameTime > kMaxFrameTime) return bad("no frame time");
        if (!std::isfinite(f.pointer.position.x) || !std::isfinite(f.pointer.position.y) ||
            std::abs(f.pointer.position.x) > kMaxCoordinate || std::abs(f.pointer.position.y) > kMaxCoordinate)
            return bad("the pointer is off any screen");
        if (f.pointer.touchCount < 0 || f.pointer.touchCount > kMaxTouches) return bad("no touch count");
        file.frames.push_back(f);
    }
    const uint64_t answers = in.Get(4);
    if (in.isShort()) return damaged("the count of the network's answers is missing");
    // Each answer takes at least its 24 bytes of numbers and lengths.
    if (answers > in.left() / 24) return damaged("fewer network answers than it counts");
    for (uint64_t i = 0; i < answers; ++i) {
        HttpAnswers::Answer a;
        a.request = uint32_t(in.Get(4));
        a.frame = uint32_t(in.Get(4));
        a.status = int(int32_t(uint32_t(in.Get(4))));
        a.url = std::string(in.Block());
        a.error = std::string(in.Block());
        auto body = in.Block();
        a.body.assign(body.begin(), body.end());
        if (in.isShort()) return damaged("network answer " + std::to_string(i + 1) + " ends early");
        if (a.status < 0 || a.status > 999) return damaged("network answer " + std::to_string(i + 1) + ": no HTTP status");
        file.answers.push_back(std::move(a));
    }
    auto outcomeText = in.Block();
    if (in.isShort()) return damaged("what the session did is cut short");
    auto outcome = OutsideJson::Parse(outcomeText, "outcome");
    if (!outcome) return damaged(outcome.error());
    if (!outcome->is_object()) return damaged("what the session did is not a JSON object");
    file.outcome = std::move(*outcome);
    // `in` stops before the seal, so bytes left here were covered by the checksum but belong to no
    // part of the layout.
    if (in.left() != 0) return damaged("bytes after its end");
    return file;
}

// The path doubles as `source`, so Decode's messages begin with it.
Result<ReplayFile> ReplayFile::Read(const std::string& path) {
    auto bytes = OutsideFile::Read(path, kMaxBytes);
    if (!bytes) return Failure{bytes.error()};
    return Decode(*bytes, path);
}

// A failure while writing leaves an existing file at `path` as it was. The process id in the name
// keeps two processes from writing into the same part file.
Result<void> ReplayFile::Write(const std::string& path) const {
    const std::string bytes = Encode();
    const std::string part = path + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes, and a full disk may show only then, so the stream is tested after this
        // and before the rename.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return Failure{"cannot write " + path + ": " + std::strerror(errno)};
        }
    }
    std::error_code ec;
    // The part file lies in the same directory, so an older replay at `path` is replaced in one
    // step.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return Failure{"cannot write " + path + ": " + ec.message()};
    }
    return {};
}

}  // namespace engine
