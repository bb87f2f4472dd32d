/*
 * Reads and writes one texture pointer under two field names, chosen by whether it holds a
 * Texture2D or a RenderTexture.
 */
#include "engine/ui/RawImage.h"
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/RenderTexture.h"
#include "engine/presentation/Texture2D.h"

namespace engine {

void RawImage::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Type("RawImage");
    auto picture = std::dynamic_pointer_cast<Texture2D>(texture);
    auto render = std::dynamic_pointer_cast<RenderTexture>(texture);
    if (f.Reading()) {
        // A name missing from the data leaves the texture as it was. If both are present,
        // renderTexture wins because it is read last.
        if (f.Has("texture")) {
            f("texture", picture);
            texture = picture;
        }
        if (f.Has("renderTexture")) {
            f("renderTexture", render);
            texture = render;
        }
    } else if (picture) {
        f("texture", picture);
    } else if (render) {
        f("renderTexture", render);
    }
}

}  // namespace engine
