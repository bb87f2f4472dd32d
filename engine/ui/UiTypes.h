#pragma once

namespace engine {
// Registers Text, Image, RawImage, CanvasGroup and Button for scene data.
void RegisterUiTypes();
}  // namespace engine
