#pragma once
// Basic types shared by the host's interfaces. Window and module handles are opaque
// pointers here; on Windows they are the same types as HWND and HINSTANCE, so the
// shell can pass its handles through without casts.
#include <cstdint>

struct HWND__;
struct HINSTANCE__;

using HostWindow = HWND__*;
using HostModule = HINSTANCE__*;

// Red in the low byte, then green, then blue; the top byte is zero for host colours.
using PackedColor = std::uint32_t;

// The packed colour of three channels; each keeps only its low byte.
constexpr PackedColor PackColor(int red, int green, int blue) {
    return (static_cast<PackedColor>(red) & 0xFFu) | ((static_cast<PackedColor>(green) & 0xFFu) << 8) |
           ((static_cast<PackedColor>(blue) & 0xFFu) << 16);
}

// The channels of a packed colour, 0 to 255; the top byte is ignored.
constexpr unsigned RedOf(PackedColor color) { return color & 0xFFu; }
constexpr unsigned GreenOf(PackedColor color) { return (color >> 8) & 0xFFu; }
constexpr unsigned BlueOf(PackedColor color) { return (color >> 16) & 0xFFu; }

using SClass_ID = unsigned long;

constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr SClass_ID CAMERA_CLASS_ID = 0x20;
constexpr SClass_ID LIGHT_CLASS_ID = 0x30;
constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
constexpr SClass_ID HELPER_CLASS_ID = 0x50;
constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;

#if defined(_WIN32)
#define HOST_CALLBACK __stdcall
#else
#define HOST_CALLBACK
#endif

// Dialog procedure of a rollout page; the same signature as the window system's.
using HostDialogProc = std::intptr_t(HOST_CALLBACK*)(HostWindow window, unsigned int message,
                                                      std::uintptr_t wParam, std::intptr_t lParam);

// Work function handed to the progress display; the host never runs it for us.
using ProgressCallback = unsigned long(HOST_CALLBACK*)(void* argument);

// Functions and objects of the host's core library. On Windows the core is a DLL that
// exports them; everywhere else they are linked in statically.
#if defined(_WIN32) && defined(HOST_CORE_BUILD)
#define HOST_CORE_API __declspec(dllexport)
#elif defined(_WIN32) && !defined(HOST_CORE_STATIC)
#define HOST_CORE_API __declspec(dllimport)
#else
#define HOST_CORE_API
#endif
