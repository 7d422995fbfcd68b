#pragma once
// Writes pictures as PNG files, with a compression that suits screenshots and needs no
// library.
#include <cstdint>
#include <string>
#include <vector>

namespace winhost {

struct Picture {
    int width = 0;
    int height = 0;
    // Rows top to bottom, three bytes red, green, blue per pixel.
    std::vector<std::uint8_t> rgb;
};

// False when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace winhost
