/*
 * Describes a banner size either by numbers or by a name, and offers four ready-made named sizes.
 */
#pragma once
#include <string>

namespace Kestrova::Utils {

// A banner's size: a custom width and height, or one of the network's named sizes.
class AdsBannerSize {
public:
    // Declared here and defined below the class, because the type is still incomplete at this
    // point.
    static const AdsBannerSize BANNER, LARGE, RECTANGLE, SMART;

    AdsBannerSize() = default;
    AdsBannerSize(int width, int height) : width(width), height(height), description("CUSTOM") {}
    // Width and height stay 0, so the description alone tells the named sizes apart.
    explicit AdsBannerSize(std::string description) : description(std::move(description)) {}

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Description() const { return description; }

private:
    int width = 0;
    int height = 0;
    std::string description;
};

inline const AdsBannerSize AdsBannerSize::BANNER{"BANNER"};
inline const AdsBannerSize AdsBannerSize::LARGE{"LARGE"};
inline const AdsBannerSize AdsBannerSize::RECTANGLE{"RECTANGLE"};
inline const AdsBannerSize AdsBannerSize::SMART{"SMART"};

}  // namespace Kestrova::Utils
