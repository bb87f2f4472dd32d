#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;
class FieldVisitor;

// A reference field seen without its type: how to find a target of the right type on an entity.
struct RefField {
    std::shared_ptr<ObjectHandle>& handle;
    Object* (*resolve)(Entity& entity, int index);  // nullptr when the entity has no such target
    const char* typeName;
};

// A template (an entity tree stored under assets/templates/) named in data.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// A text file of the assets named in data; `text` is filled when the field is read.
struct TextAsset {
    std::string name;
    std::string text;
    explicit operator bool() const { return !name.empty(); }
};

template <class T, class = void>
struct FieldIO;

// Walks the declaration of a component or record: its scene-set fields, and for a component
// its type name and the methods callable by name (delayed calls, button actions). One
// declaration per class serves loading, the type registry, calls by name and test fixtures.
// `name` is nullptr for array elements.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // The name scene data and the type registry know the component by. A derived class's
    // declaration calls its base's first, so the last name given is the type's own.
    virtual void Type(const char* name) {}
    // A method callable by name: `f.Method("Serve", [this] { Serve(); });`
    virtual void Method(const char* name, std::function<void()> call) {}

    virtual bool Reading() const = 0;
    // Whether the data holds a member of this name (writers always say yes).
    virtual bool Has(const char* name) const = 0;

    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, int64_t& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, double& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, glm::vec2& v) = 0;
    virtual void Visit(const char* name, glm::vec3& v) = 0;
    virtual void Visit(const char* name, glm::vec4& v) = 0;
    virtual void Visit(const char* name, glm::quat& v) = 0;  // data holds Euler degrees
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void Visit(const char* name, RefField v) = 0;
    virtual void Visit(const char* name, TemplateRef& v) = 0;
    virtual void Visit(const char* name, TextAsset& v) = 0;
    // Raw JSON, for types that read their own data.
    virtual void Visit(const char* name, nlohmann::json& v) = 0;

    // Arrays and nested records. Begin* return false when the member is absent (nothing to do).
    virtual bool BeginArray(const char* name, size_t& size) = 0;
    virtual void Element(size_t index) = 0;
    virtual void EndArray() = 0;
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        FieldIO<T>::Visit(*this, name, value);
    }
};

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                                   std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                                   std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                                   std::is_same_v<T, glm::quat> || std::is_same_v<T, Color> || std::is_same_v<T, TemplateRef> ||
                                   std::is_same_v<T, TextAsset>>> {
    static void Visit(FieldVisitor& f, const char* name, T& v) { f.Visit(name, v); }
};

template <>
struct FieldIO<nlohmann::json> {
    static void Visit(FieldVisitor& f, const char* name, nlohmann::json& v) { f.Visit(name, v); }
};

// Enumerations are stored as their integer value.
template <class T>
struct FieldIO<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Visit(FieldVisitor& f, const char* name, T& v) {
        int i = static_cast<int>(v);
        f.Visit(name, i);
        if (f.Reading()) v = static_cast<T>(i);
    }
};

namespace detail {
template <class T>
Object* ResolveRef(Entity& entity, int index);
template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>> : std::true_type {};
}  // namespace detail

template <class T>
struct FieldIO<Ref<T>> {
    static void Visit(FieldVisitor& f, const char* name, Ref<T>& v) {
        auto handle = v.RawHandle();
        f.Visit(name, RefField{handle, &detail::ResolveRef<T>, typeid(T).name()});
        v = Ref<T>::FromHandle(handle);
    }
};

template <class T>
struct FieldIO<std::vector<T>> {
    static void Visit(FieldVisitor& f, const char* name, std::vector<T>& v) {
        size_t n = v.size();
        if (!f.BeginArray(name, n)) return;
        if (f.Reading()) v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            f.Element(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = v[i];
                FieldIO<bool>::Visit(f, nullptr, b);
                v[i] = b;
            } else {
                FieldIO<T>::Visit(f, nullptr, v[i]);
            }
        }
        f.EndArray();
    }
};

// An optional member: absent data leaves it empty.
template <class T>
struct FieldIO<std::optional<T>> {
    static void Visit(FieldVisitor& f, const char* name, std::optional<T>& v) {
        if (f.Reading()) {
            if (!f.Has(name)) return;
            if (!v) v.emplace();
            FieldIO<T>::Visit(f, name, *v);
        } else if (v) {
            FieldIO<T>::Visit(f, name, *v);
        }
    }
};

// A nested record: any class with a Fields(FieldVisitor&) member.
template <class T>
struct FieldIO<T, std::enable_if_t<detail::HasFields<T>::value && !std::is_enum_v<T>>> {
    static void Visit(FieldVisitor& f, const char* name, T& v) {
        if (!f.BeginObject(name)) return;
        v.Fields(f);
        f.EndObject();
    }
};

}  // namespace engine
