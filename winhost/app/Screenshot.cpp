/*
 * Copies a window's rectangle from the screen and writes it as a PNG file. The source is the
 * screen itself, so other windows lying over the rectangle are in the picture too. SaveScreenshot
 * has the window repainted and waits a moment before it captures.
 */
#include "winhost/app/Screenshot.h"

namespace winhost {

// The picture is filled only when the copy succeeded; on failure it keeps what it held.
bool CaptureWindow(HWND window, Picture& picture) {
    RECT area;
    if (!GetWindowRect(window, &area)) return false;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
        // GDI may batch its drawing, so the copy must be finished before the bits are read
        // directly.
        GdiFlush();
        SelectObject(memory, old);
    }
    if (copied) {
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        const auto* pixels = static_cast<const unsigned char*>(bits);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
            // The bitmap stores blue, green, red and an unused byte, four per pixel, so rows need
            // no padding and one index runs through them all. Pixel 1 takes its red from byte 6
            // and puts it at rgb[3].
            picture.rgb[3 * i] = pixels[4 * i + 2];
            picture.rgb[3 * i + 1] = pixels[4 * i + 1];
            picture.rgb[3 * i + 2] = pixels[4 * i];
        }
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}

bool SaveScreenshot(HWND window, const std::string& path) {
    // Whatever is still to be painted, painted now; then the screen has caught up.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    Sleep(100);
    Picture picture;
    return CaptureWindow(window, picture) && WritePng(picture, path);
}

}  // namespace winhost
