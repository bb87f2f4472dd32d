/*
 * Copies values from a parsed JSON tree into typed fields, one call per field. A stack of frames
 * marks the current position: the bottom frame is the object given to the constructor, and
 * BeginArray and BeginObject push the nested node that lookups use until the matching end call.
 * Member finds the value, and a null name means the array element last chosen by Element. An
 * absent value changes nothing. An unsuitable one goes to Fail, which throws in strict mode and
 * otherwise returns, so the visitor must then leave its field alone.
 */
#include "engine/core/JsonFieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldError.h"
#include "engine/core/Mathf.h"
#include <algorithm>
#include <cmath>

namespace engine {

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, bool strict, RefResolver resolver)
    : _strict(strict), _resolver(std::move(resolver)) {
    // The frame keeps a pointer into the caller's JSON, so that object must outlive the reader.
    // The empty path keeps a leading dot off top-level names.
    _stack.push_back({&object, ""});
}

// Builds the place named in errors: with path "items" and index 2, a null name gives "items[2]",
// and "hp" inside that element's object gives "items[2].hp".
std::string JsonFieldReader::PathOf(const char* name) const {
    const Frame& f = _stack.back();
    if (!name) return f.path + "[" + std::to_string(f.index) + "]";
    return f.path.empty() ? std::string(name) : f.path + "." + name;
}

void JsonFieldReader::Fail(const char* name, const std::string& problem) {
    if (_strict) throw FieldError(PathOf(name), problem);
}

bool JsonFieldReader::Has(const char* name) const {
    const Frame& f = _stack.back();
    if (!name) return f.element != nullptr;
    return f.node->is_object() && f.node->contains(name);
}

const nlohmann::json* JsonFieldReader::Member(const char* name) {
    Frame& f = _stack.back();
    if (!name) return f.element;
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Only top-level names are recorded, and before the type is checked, so a member of the wrong
    // type does not also count as unvisited.
    if (_stack.size() == 1) _visitedTop.emplace_back(name);
    return &*it;
}

void JsonFieldReader::Visit(const char* name, bool& v) {
    if (auto* j = Member(name)) {
        if (j->is_boolean()) v = j->get<bool>();
        else Fail(name, "expected true or false, found " + j->dump());
    }
}

void JsonFieldReader::Visit(const char* name, int& v) {
    if (auto* j = Member(name)) {
        // The range is tested in 64 bits before narrowing: 2147483648 is refused instead of
        // wrapping to a negative int. 1.0 is refused too, because the parser stores it as floating
        // point.
        if (j->is_number_integer() && j->get<int64_t>() >= INT32_MIN && j->get<int64_t>() <= INT32_MAX) v = j->get<int>();
        else Fail(name, "expected a 32-bit integer, found " + j->dump());
    }
}

void JsonFieldReader::Visit(const char* name, int64_t& v) {
    if (auto* j = Member(name)) {
        if (j->is_number_integer()) v = j->get<int64_t>();
        else Fail(name, "expected an integer, found " + j->dump());
    }
}

void JsonFieldReader::Visit(const char* name, float& v) {
    if (auto* j = Member(name)) {
        if (j->is_number()) v = j->get<float>();
        else Fail(name, "expected a number, found " + j->dump());
    }
}

void JsonFieldReader::Visit(const char* name, double& v) {
    if (auto* j = Member(name)) {
        if (j->is_number()) v = j->get<double>();
        else Fail(name, "expected a number, found " + j->dump());
    }
}

void JsonFieldReader::Visit(const char* name, std::string& v) {
    if (auto* j = Member(name)) {
        if (j->is_string()) v = j->get<std::string>();
        else Fail(name, "expected text, found " + j->dump());
    }
}

// Accepts an array of minCount to N numbers, or an object with members named by keys, which limits
// N to 4. Optional entries that are absent keep what the caller put in out. A failed object read
// can leave out half written, so callers pass a scratch array and assign the field only on true.
template <int N>
bool JsonFieldReader::ReadFloats(const char* name, const nlohmann::json& j, float (&out)[N], int minCount) {
    static const char* keys[] = {"x", "y", "z", "w"};
    if (j.is_array() && int(j.size()) >= minCount && int(j.size()) <= N &&
        std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); })) {
        for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].template get<float>();
        return true;
    }
    if (j.is_object()) {
        bool ok = true;
        for (int i = 0; i < N && ok; ++i) {
            auto it = j.find(keys[i]);
            if (it != j.end() && it->is_number()) out[i] = it->template get<float>();
            else if (i < minCount) ok = false;
        }
        if (ok) return true;
    }
    Fail(name, "expected an array of " + std::to_string(minCount == N ? N : minCount) + " numbers, found " + j.dump());
    return false;
}

void JsonFieldReader::Visit(const char* name, glm::vec2& v) {
    if (auto* j = Member(name)) {
        float f[2] = {v.x, v.y};
        if (ReadFloats(name, *j, f, 2)) v = {f[0], f[1]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec3& v) {
    if (auto* j = Member(name)) {
        float f[3] = {v.x, v.y, v.z};
        if (ReadFloats(name, *j, f, 3)) v = {f[0], f[1], f[2]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec4& v) {
    if (auto* j = Member(name)) {
        float f[4] = {v.x, v.y, v.z, v.w};
        if (ReadFloats(name, *j, f, 4)) v = {f[0], f[1], f[2], f[3]};
    }
}

// Three numbers are Euler angles in degrees, four are a quaternion in x, y, z, w order: [0, 90, 0]
// and [0, 0.707, 0, 0.707] are both a quarter turn about y.
void JsonFieldReader::Visit(const char* name, glm::quat& v) {
    if (auto* j = Member(name)) {
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(name, *j, f, 3)) return;
        // The glm constructor takes w first.
        if (j->size() == 4) v = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
        else v = Mathf::Euler({f[0], f[1], f[2]});
    }
}

void JsonFieldReader::Visit(const char* name, Color& v) {
    auto* j = Member(name);
    if (!j) return;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        // The digits are checked here because std::stoi would throw on a pair such as "zz".
        // "#FF8000" gives 1, 0.502, 0 and, with no fourth pair, alpha 1.
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        } else {
            Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + j->dump());
        }
        return;
    }
    float f[4] = {v.r, v.g, v.b, 1};
    // Numeric components are used as they are, not divided by 255, and a missing alpha becomes 1
    // rather than keeping the old one.
    if (ReadFloats(name, *j, f, 3)) v = {f[0], f[1], f[2], j->size() == 4 ? f[3] : 1.0f};
}

void JsonFieldReader::Visit(const char* name, RefField v) {
    auto* j = Member(name);
    if (!j) return;
    if (j->is_null()) {
        v.handle.reset();
        return;
    }
    // Null is handled above, so a reader without a resolver can still clear a reference.
    if (!_resolver) {
        Fail(name, "references cannot be read here");
        return;
    }
    Object* target = _resolver(*j, v);
    if (!target) {
        Fail(name, "no " + std::string(v.typeName) + " found for reference " + j->dump());
        return;
    }
    v.handle = target->Handle();
}

void JsonFieldReader::Visit(const char* name, TemplateRef& v) {
    auto* j = Member(name);
    if (!j) return;
    if (j->is_null()) v.name.clear();
    else if (j->is_string()) {
        std::string n = j->get<std::string>();
        // The file is read only to see that it can be; an empty name skips this and, like null,
        // leaves the reference empty.
        if (!n.empty() && !Assets::ReadFile(Assets::TemplatePath(n))) {
            Fail(name, "no template named '" + n + "'");
            return;
        }
        v.name = n;
    } else Fail(name, "expected a template name, found " + j->dump());
}

void JsonFieldReader::Visit(const char* name, TextAsset& v) {
    auto* j = Member(name);
    if (!j) return;
    if (j->is_null()) {
        v = {};
        return;
    }
    if (!j->is_string()) {
        Fail(name, "expected a text asset name, found " + j->dump());
        return;
    }
    std::string n = j->get<std::string>();
    auto text = Assets::ReadText(n);
    if (!text) {
        // A text asset is a document its reader checks (a missing build-settings document is
        // the bootstrap's to report); the scene around it still loads.
        Log::Error("text asset '" + n + "' cannot be read; the field '" + (name ? name : "") + "' stays unassigned");
        v = {};
        return;
    }
    v.name = n;
    v.text = std::move(*text);
}

void JsonFieldReader::Visit(const char* name, nlohmann::json& v) {
    if (auto* j = Member(name)) v = *j;
}

// On false no frame was pushed and size is untouched, so EndArray must not be called.
bool JsonFieldReader::BeginArray(const char* name, size_t& size) {
    auto* j = Member(name);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(name, "expected an array, found " + j->dump());
        return false;
    }
    size = j->size();
    _stack.push_back({j, PathOf(name)});
    return true;
}

// index must be below the size from BeginArray, as the const operator[] does no range check. Until
// the first call element is null, and nameless visits find nothing.
void JsonFieldReader::Element(size_t index) {
    Frame& f = _stack.back();
    f.index = index;
    f.element = &(*f.node)[index];
}

void JsonFieldReader::EndArray() { _stack.pop_back(); }

bool JsonFieldReader::BeginObject(const char* name) {
    auto* j = Member(name);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(name, "expected an object, found " + j->dump());
        return false;
    }
    _stack.push_back({j, PathOf(name)});
    return true;
}

// Call this only after a BeginObject that returned true: an extra pop would remove a frame that
// later lookups need.
void JsonFieldReader::EndObject() { _stack.pop_back(); }

// Looks at the bottom frame alone, so unread nested members are not listed. Asking Has about a
// name does not count as visiting it.
std::vector<std::string> JsonFieldReader::UnvisitedMembers() const {
    std::vector<std::string> out;
    const nlohmann::json& top = *_stack.front().node;
    if (!top.is_object()) return out;
    for (auto it = top.begin(); it != top.end(); ++it)
        if (std::find(_visitedTop.begin(), _visitedTop.end(), it.key()) == _visitedTop.end()) out.push_back(it.key());
    return out;
}

}  // namespace engine
