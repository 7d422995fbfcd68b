#pragma once
#include "host/HostTypes.h"

// A colour as three single-precision fractions of full intensity.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Color() = default;
    Color(float red, float green, float blue) : r(red), g(green), b(blue) {}

    // Each channel of a packed colour divided by 255.
    explicit Color(PackedColor packed)
        : r(static_cast<float>(RedOf(packed)) / 255.0f),
          g(static_cast<float>(GreenOf(packed)) / 255.0f),
          b(static_cast<float>(BlueOf(packed)) / 255.0f) {}
};
