#pragma once
#include "engine/presentation/Texture.h"
#include "engine/ui/Graphic.h"
#include <memory>

namespace engine {

// A whole texture on screen: a picture or a render texture. The data names a picture
// ("texture") or a render texture ("renderTexture").
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
