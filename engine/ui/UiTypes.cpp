/*
 * Adds the UI component types to the shared TypeRegistry, which has to happen before scene data
 * naming them is read.
 */
#include "engine/ui/UiTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Instance();
    r.Add<Text>();
    r.Add<Image>();
    r.Add<RawImage>();
    r.Add<CanvasGroup>();
    r.Add<Button>();
}

}  // namespace engine
