#pragma once
// Owners for GDI objects, so that each is let go on every way out of a paint.
#include <windows.h>

namespace winhost {

// A brush made for one paint, deleted with its owner.
class ScopedBrush {
public:
    explicit ScopedBrush(COLORREF colour) : brush_(CreateSolidBrush(colour)) {}
    ~ScopedBrush() {
        if (brush_) DeleteObject(brush_);
    }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

    HBRUSH Get() const { return brush_; }

private:
    HBRUSH brush_;
};

// An object selected into a device context, the one it replaced put back with its owner.
// No object: nothing is selected.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object)
        : dc_(dc), replaced_(object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelection() {
        if (replaced_) SelectObject(dc_, replaced_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ replaced_;
};

}  // namespace winhost
