#pragma once
#include <string>

namespace engine {

// Anything an image or a material can show: a decoded picture or a render target.
class Texture {
public:
    virtual ~Texture() = default;
    std::string name;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace engine
