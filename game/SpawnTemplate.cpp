/*
 * Reads a template's root rotation from its JSON data and instantiates the template with it.
 */
#include "game/SpawnTemplate.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include <nlohmann/json.hpp>

glm::quat TemplateRotation(const engine::TemplateRef& templ) {
    std::string error;
    const nlohmann::json* data = engine::Runtime::Current().TemplateData(templ.name, error);
    if (!data || !data->is_object()) return glm::quat(1, 0, 0, 0);
    auto r = data->find("rotation");
    // Anything but an array of three numbers falls back to the identity rotation, written with w
    // first, as missing data does.
    if (r == data->end() || !r->is_array() || r->size() != 3) return glm::quat(1, 0, 0, 0);
    for (const auto& v : *r)
        if (!v.is_number()) return glm::quat(1, 0, 0, 0);
    return engine::Mathf::Euler({(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()});
}

engine::Entity* SpawnTemplate(const engine::TemplateRef& templ, const glm::vec3& position) {
    if (!templ) return nullptr;
    return engine::Instantiate(templ, position, TemplateRotation(templ));
}
