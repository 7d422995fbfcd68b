// chromabind-host.exe SCENE [PLUGIN.dlu] [--materials LIBRARY.json] [--open UTILITY]
//                     [--screenshot FILE.png]
// Opens a scene file or DXF drawing in the stand-in host and loads a utility plug-in
// into its command panel; without PLUGIN, the Chromabind.dlu beside the program. A
// drawing takes its materials from LIBRARY.json, else from the table beside it, else
// from the table the user picks when asked. --open opens a utility at start;
// --screenshot then saves a picture of the window and ends the program, asking nothing.
// File > Open shows another scene, with the same LIBRARY.json, in a new window of the
// same program.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/ICustButton.h"
#include "host/Hold.h"
#include "winhost/app/HostScenes.h"
#include "winhost/app/LibraryChoice.h"
#include "winhost/app/MainWindow.h"
#include "winhost/app/PluginLoader.h"
#include "winhost/app/Screenshot.h"

namespace {

struct Options {
    std::string scene;
    std::string plugin;
    std::string open;
    std::string screenshot;
    std::string materials;
};

const char kUsage[] =
    "usage: chromabind-host SCENE.json|DRAWING.dxf [PLUGIN.dlu] [--materials LIBRARY.json] "
    "[--open UTILITY] [--screenshot FILE.png]";

std::string BesideProgram(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + name;
}

bool ParseArguments(const std::vector<std::string>& arguments, Options& options) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--open" && hasValue) {
            options.open = arguments[++i];
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshot = arguments[++i];
        } else if (argument == "--materials" && hasValue) {
            options.materials = arguments[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.empty() || positional.size() > 2) return false;
    options.scene = positional[0];
    options.plugin = positional.size() == 2 ? positional[1] : BesideProgram("Chromabind.dlu");
    return true;
}

// Errors go to the terminal, and to a box when a person is watching: never while a
// screenshot is taken unattended.
int Fail(const Options& options, const std::string& text, int status) {
    std::fprintf(stderr, "chromabind-host: %s\n", text.c_str());
    if (options.screenshot.empty()) {
        MessageBoxA(nullptr, text.c_str(), "Chromabind host", MB_OK | MB_ICONERROR);
    }
    return status;
}

// Lets the window paint everything that is pending.
void PumpPendingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Shows one scene until its window closes; next is what File > Open read, if anything.
int ShowScene(const Options& options, const winhost::HostOpened& shown,
              const winhost::PluginLibrary& plugin, int showCommand, winhost::HostOpened& next) {
    winhost::MainWindow window(shown);
    window.UseMaterials(options.materials);
    if (!window.Create(showCommand)) return Fail(options, "cannot create the main window", 1);
    window.ShowUtilities(plugin);
    if (!options.open.empty() && !window.Utilities().Open(options.open)) {
        return Fail(options, "no utility named " + options.open, 2);
    }
    if (!options.screenshot.empty()) {
        PumpPendingMessages();
        Sleep(200);
        PumpPendingMessages();
        const bool saved = winhost::SaveScreenshot(window.Window(), options.screenshot);
        window.Utilities().CloseUtility();
        if (!saved) return Fail(options, "cannot write " + options.screenshot, 1);
        return 0;
    }
    const int status = window.Run();
    next = window.TakeOpened();
    // The window, and with it every rollout, is gone before the plug-in is unloaded.
    return status;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    std::vector<std::string> arguments(__argv + 1, __argv + __argc);
    Options options;
    if (!ParseArguments(arguments, options)) return Fail(options, kUsage, 2);

    winhost::HostOpened opened = winhost::OpenForHost(options.scene, options.materials);
    if (!opened.read) return Fail(options, opened.read.error.Text(), 2);
    const std::string& skipped = opened.read.skipped;
    if (!skipped.empty()) std::fprintf(stderr, "%s: %s\n", options.scene.c_str(), skipped.c_str());

    // The host's own controls, before any plug-in's dialog needs them.
    InitCustomControls(GetModuleHandleA(nullptr));
    std::string error;
    std::unique_ptr<winhost::PluginLibrary> plugin =
        winhost::PluginLibrary::Load(options.plugin, error);
    if (!plugin) return Fail(options, error, 2);

    // Nobody is there to answer while a screenshot is taken.
    if (options.screenshot.empty()) {
        winhost::ChooseDrawingLibrary(nullptr, opened);
    } else if (opened.awaitsLibrary) {
        opened.note = winhost::NoLibraryNote(opened.path);
    }
    for (;;) {
        winhost::HostOpened next;
        const int status = ShowScene(options, opened, *plugin, showCommand, next);
        if (!next.read) return status;
        // Undo steps belong to the scene that is gone.
        theHold.Clear();
        opened = std::move(next);
    }
}
