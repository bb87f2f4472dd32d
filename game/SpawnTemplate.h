#pragma once
#include "engine/core/FieldVisitor.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine { class Entity; }

// Instantiates a template at `position` with the rotation its own data gives its root (effects
// and balls keep the orientation the designer gave them). nullptr when the template is missing.
engine::Entity* SpawnTemplate(const engine::TemplateRef& templ, const glm::vec3& position);
// The rotation stored on the template's root; identity when it has none.
glm::quat TemplateRotation(const engine::TemplateRef& templ);
