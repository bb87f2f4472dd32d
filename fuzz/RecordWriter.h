#pragma once
// Writes a record's fields as JSON, the reverse of the field reader, so a target can check that
// what was read writes back the same. Only the field kinds records hold as plain values.
#include "engine/core/FieldVisitor.h"
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <vector>

namespace fuzz {

class RecordWriter : public engine::FieldVisitor {
public:
    template <class T>
    static nlohmann::json Write(T& record) {
        RecordWriter w;
        record.Fields(w);
        return w._root;
    }

    bool Reading() const override { return false; }
    bool Has(const char*) const override { return true; }
    void Visit(const char* n, bool& v) override { Slot(n) = v; }
    void Visit(const char* n, int& v) override { Slot(n) = v; }
    void Visit(const char* n, int64_t& v) override { Slot(n) = v; }
    void Visit(const char* n, float& v) override { Slot(n) = v; }
    void Visit(const char* n, double& v) override { Slot(n) = v; }
    void Visit(const char* n, std::string& v) override { Slot(n) = v; }
    void Visit(const char* n, glm::vec2& v) override { Slot(n) = {v.x, v.y}; }
    void Visit(const char* n, glm::vec3& v) override { Slot(n) = {v.x, v.y, v.z}; }
    void Visit(const char* n, glm::vec4& v) override { Slot(n) = {v.x, v.y, v.z, v.w}; }
    void Visit(const char* n, glm::quat& v) override {
        glm::vec3 e = glm::degrees(glm::eulerAngles(v));
        Slot(n) = {e.x, e.y, e.z};
    }
    void Visit(const char* n, engine::Color& v) override { Slot(n) = {v.r, v.g, v.b, v.a}; }
    void Visit(const char* n, engine::RefField) override { Slot(n) = nullptr; }
    void Visit(const char* n, engine::TemplateRef& v) override { Slot(n) = v.name; }
    void Visit(const char* n, engine::TextAsset& v) override { Slot(n) = v.name; }
    void Visit(const char* n, nlohmann::json& v) override { Slot(n) = v; }
    bool BeginArray(const char* n, size_t&) override {
        nlohmann::json& a = Slot(n);
        a = nlohmann::json::array();
        _stack.push_back(&a);
        return true;
    }
    void Element(size_t) override {}
    void EndArray() override { _stack.pop_back(); }
    bool BeginObject(const char* n) override {
        nlohmann::json& o = Slot(n);
        o = nlohmann::json::object();
        _stack.push_back(&o);
        return true;
    }
    void EndObject() override { _stack.pop_back(); }

private:
    RecordWriter() : _root(nlohmann::json::object()) { _stack.push_back(&_root); }
    // A named member of the current object, or the next element of the current array.
    nlohmann::json& Slot(const char* name) {
        nlohmann::json& top = *_stack.back();
        if (name) return top[name];
        top.push_back(nullptr);
        return top.back();
    }
    nlohmann::json _root;
    std::vector<nlohmann::json*> _stack;
};

}  // namespace fuzz
