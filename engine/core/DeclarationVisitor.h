#pragma once
#include "engine/core/FieldVisitor.h"
#include <string>
#include <string_view>

namespace engine {

class Component;

// Reads what a declaration binds besides its fields: the type name, and the method bound to one
// name. Fields are passed over untouched.
class DeclarationVisitor final : public FieldVisitor {
public:
    explicit DeclarationVisitor(std::string_view method = {}) : _method(method) {}

    static std::string TypeNameOf(Component& component);

    const std::string& typeName() const { return _typeName; }
    // The call bound to the method asked for; empty when the declaration binds none.
    std::function<void()>& method() { return _found; }

    void Type(const char* name) override { _typeName = name; }
    void Method(const char* name, std::function<void()> call) override;

    bool Reading() const override { return false; }
    bool Has(const char*) const override { return false; }
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, int64_t&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, double&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, glm::vec2&) override {}
    void Visit(const char*, glm::vec3&) override {}
    void Visit(const char*, glm::vec4&) override {}
    void Visit(const char*, glm::quat&) override {}
    void Visit(const char*, Color&) override {}
    void Visit(const char*, RefField) override {}
    void Visit(const char*, TemplateRef&) override {}
    void Visit(const char*, TextAsset&) override {}
    void Visit(const char*, nlohmann::json&) override {}
    bool BeginArray(const char*, size_t&) override { return false; }
    void Element(size_t) override {}
    void EndArray() override {}
    bool BeginObject(const char*) override { return false; }
    void EndObject() override {}

private:
    std::string_view _method;
    std::string _typeName;
    std::function<void()> _found;
};

}  // namespace engine
