#pragma once
// Input as a person gives it: keys and clicks through the system's input queue, which
// reach the window under the pointer or with the focus; and the wait for the window to
// act on them.
#include <windows.h>

#include <functional>
#include <initializer_list>

// Presses and lets go of key, with the modifier keys held (VK_SHIFT, VK_CONTROL, ...).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// A left click at a point of the screen.
void ClickAt(POINT screen);
// The mouse moved to a point of the screen; its left button pressed or let go there.
void MouseTo(POINT screen);
void MouseButton(bool down, POINT screen);
// The mouse wheel turned by notches, away from the user when positive.
void Wheel(int notches);
// The centre of a window, in screen coordinates.
POINT CentreOf(HWND window);
// Handles the messages that are waiting, then those that come within the next
// milliseconds: input from the X server and the painting it causes. preTranslate sees
// each message first, as a program's message loop lets it; true when it used it.
void PumpMessages(const std::function<bool(MSG&)>& preTranslate = {}, DWORD milliseconds = 60);
