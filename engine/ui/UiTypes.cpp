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
    r.Add<Text>("Text");
    r.Add<Image>("Image");
    r.Add<RawImage>("RawImage");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<Button>("Button");
}

} // namespace engine
