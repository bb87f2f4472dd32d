#pragma once
#include "engine/core/FieldVisitor.h"
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Fills fields from the members of a JSON object by name; absent members keep their values.
// Strict readers throw FieldError on a member of the wrong type; lenient ones leave the field.
class JsonFieldReader : public FieldVisitor {
public:
    // Finds the target of a reference member; returns nullptr when there is none.
    using RefResolver = std::function<Object*(const nlohmann::json& value, RefField& field)>;

    JsonFieldReader(const nlohmann::json& object, bool strict, RefResolver resolver = {});

    bool Reading() const override { return true; }
    bool Has(const char* name) const override;
    void Visit(const char* name, bool& v) override;
    void Visit(const char* name, int& v) override;
    void Visit(const char* name, int64_t& v) override;
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, double& v) override;
    void Visit(const char* name, std::string& v) override;
    void Visit(const char* name, glm::vec2& v) override;
    void Visit(const char* name, glm::vec3& v) override;
    void Visit(const char* name, glm::vec4& v) override;
    void Visit(const char* name, glm::quat& v) override;
    void Visit(const char* name, Color& v) override;
    void Visit(const char* name, RefField v) override;
    void Visit(const char* name, TemplateRef& v) override;
    void Visit(const char* name, TextAsset& v) override;
    void Visit(const char* name, nlohmann::json& v) override;
    bool BeginArray(const char* name, size_t& size) override;
    void Element(size_t index) override;
    void EndArray() override;
    bool BeginObject(const char* name) override;
    void EndObject() override;

    // Members of the top object that no field asked for (typos in designer data).
    std::vector<std::string> UnvisitedMembers() const;

private:
    const nlohmann::json* Member(const char* name);
    std::string PathOf(const char* name) const;
    void Fail(const char* name, const std::string& problem);
    template <int N>
    bool ReadFloats(const char* name, const nlohmann::json& j, float (&out)[N], int minCount);

    struct Frame {
        const nlohmann::json* node;
        std::string path;
        const nlohmann::json* element = nullptr;  // current array element
        size_t index = 0;
    };
    std::vector<Frame> _stack;
    bool _strict;
    RefResolver _resolver;
    std::vector<std::string> _visitedTop;
};

}  // namespace engine
