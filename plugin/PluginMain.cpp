// The library's entry points and its two static objects.
#include <windows.h>

#include <type_traits>

#include "host/ICustButton.h"
#include "host/PluginLibrary.h"
#include "plugin/PluginModule.h"
#include "plugin/TranslatorClassDesc.h"
#include "plugin/TranslatorUtility.h"
#include "plugin/Win32WindowSystem.h"

namespace {

// Defined in this order so that they are built in it, and destroyed in the reverse:
// the window system first, as the utility refers to it, then the utility, then the
// descriptor that hands it out.
plugin::Win32WindowSystem windowSystem;
TranslatorUtility theTranslatorUtility(windowSystem);
TranslatorClassDesc theTranslatorClassDesc(theTranslatorUtility);

HINSTANCE hInstance = nullptr;
bool controlsInitialised = false;

}  // namespace

TranslatorUtility& TheTranslatorUtility() { return theTranslatorUtility; }

HostModule plugin::PluginModule() { return hInstance; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD, LPVOID) {
    hInstance = module;
    if (!controlsInitialised) {
        controlsInitialised = true;
        InitCustomControls(module);
    }
    return TRUE;
}

extern "C" {

const char* LibDescription() { return "Chromabind Utility Plugin (vos)"; }

int LibNumberClasses() { return 1; }

ClassDesc* LibClassDesc(int i) { return i == 0 ? &theTranslatorClassDesc : nullptr; }

unsigned long LibVersion() { return VERSION_3DSMAX; }

int CanAutoDefer() { return 1; }
}

// The host reads these through its own declarations; they must agree.
static_assert(std::is_same_v<decltype(&LibDescription), LibDescriptionProc>);
static_assert(std::is_same_v<decltype(&LibNumberClasses), LibNumberClassesProc>);
static_assert(std::is_same_v<decltype(&LibClassDesc), LibClassDescProc>);
static_assert(std::is_same_v<decltype(&LibVersion), LibVersionProc>);
static_assert(std::is_same_v<decltype(&CanAutoDefer), CanAutoDeferProc>);
