/*
 * Builds INPUT records and hands them to SendInput, which puts them in the system's queue and does
 * not wait for a window to act. A caller therefore follows its keys and clicks with PumpMessages,
 * which takes the resulting messages and dispatches them.
 */
#include "tests/windows/UserInput.h"

#include <vector>

namespace {

INPUT KeyInput(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT MouseInput(DWORD flags, POINT screen) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary screen.
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    // MulDiv multiplies in 64 bits, so the product cannot overflow. On a screen 1080 high, y = 540
    // gives 540 * 65536 / 1080 = 32768, the middle.
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    // Modifiers are let go in the reverse order, after the key, so they are all down while it is
    // pressed.
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        inputs.push_back(KeyInput(*modifier, true));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickAt(POINT screen) {
    INPUT inputs[] = {MouseInput(MOUSEEVENTF_MOVE, screen),
                      MouseInput(MOUSEEVENTF_LEFTDOWN, screen),
                      MouseInput(MOUSEEVENTF_LEFTUP, screen)};
    SendInput(3, inputs, sizeof(INPUT));
}

void MouseTo(POINT screen) {
    INPUT input = MouseInput(MOUSEEVENTF_MOVE, screen);
    SendInput(1, &input, sizeof(INPUT));
}

void MouseButton(bool down, POINT screen) {
    INPUT input = MouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, screen);
    SendInput(1, &input, sizeof(INPUT));
}

void Wheel(int notches) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative count wraps in the unsigned field: -1 notch is -120, stored as 0xFFFFFF88, which
    // is read back as signed.
    input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    SendInput(1, &input, sizeof(INPUT));
}

POINT CentreOf(HWND window) {
    RECT box;
    GetWindowRect(window, &box);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void PumpMessages(const std::function<bool(MSG&)>& preTranslate, DWORD milliseconds) {
    // The unsigned difference from start stays right when the tick count wraps to zero. The loop
    // body runs once even for 0 milliseconds.
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (preTranslate && preTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}
