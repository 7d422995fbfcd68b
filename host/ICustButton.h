#pragma once
// The host's custom controls: a button window class "CustButton" that dialog resources
// of plug-ins can use, and the interface through which a plug-in drives one.
#include "host/HostTypes.h"

// Button types.
constexpr int CBT_PUSH = 0;
// Latching: a click presses it and it stays pressed until set unchecked.
constexpr int CBT_CHECK = 1;

class ICustButton {
public:
    virtual HostWindow GetHwnd() = 0;
    virtual void SetType(int type) = 0;
    virtual int GetType() = 0;
    // Fill colour of the pressed button.
    virtual void SetHighlightColor(PackedColor color) = 0;
    virtual PackedColor GetHighlightColor() = 0;
    virtual void SetCheck(int checked) = 0;
    virtual int IsChecked() = 0;
    virtual void SetText(const char* text) = 0;

protected:
    ~ICustButton() = default;
};

// Registers the host's control classes for a module's dialogs; once per load.
HOST_CORE_API void InitCustomControls(HostModule module);

// The interface of a "CustButton" window, none for any other window. Every interface
// obtained must be given back with ReleaseICustButton.
HOST_CORE_API ICustButton* GetICustButton(HostWindow control);
HOST_CORE_API void ReleaseICustButton(ICustButton* button);
