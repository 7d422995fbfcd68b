/*
 * Repeats the file question until TakeChosenLibrary gives no error or the user cancels; only a
 * taken library clears awaitsLibrary, and a cancel writes the note instead.
 */
#include "winhost/app/LibraryChoice.h"

#include "scenefiles/OpenScene.h"
#include "winhost/app/SceneFileDialogs.h"

namespace winhost {

void ChooseDrawingLibrary(HWND owner, HostOpened& opened) {
    // The read is tested first because its scene is dereferenced below.
    if (!opened.read || !opened.awaitsLibrary) return;
    for (;;) {
        const std::string chosen = AskDrawingLibraryPath(owner, opened.path);
        if (chosen.empty()) {
            opened.note = NoLibraryNote(opened.path);
            return;
        }
        const std::string error = scenefiles::TakeChosenLibrary(*opened.read.scene, chosen, true);
        if (error.empty()) break;
        MessageBoxA(owner, error.c_str(), "Chromabind host", MB_OK | MB_ICONERROR);
    }
    opened.awaitsLibrary = false;
}

}  // namespace winhost
