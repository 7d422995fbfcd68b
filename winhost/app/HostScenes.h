#pragma once
// The scenes the host application opens and exports: JSON scene files and DXF drawings
// read by the scene layer, glTF written by it, as the command does.
#include <string>
#include <vector>

#include "scenefiles/AnyScene.h"

namespace winhost {

// A scene or drawing as the host opened it, with what is still to be settled about its
// material library.
struct HostOpened {
    scenefiles::AnySceneRead read;
    // Full: the dialogs of the host and of its plug-ins move the current folder.
    std::string path;
    // A drawing with neither a library file nor a table beside it: its library is to be
    // chosen by the user.
    bool awaitsLibrary = false;
    // What the status bar tells first, when the library needs saying; empty otherwise.
    std::string note;
    // What the reading had to say, as the command says it ("office.dxf: 2 texts skipped",
    // the units it assumed, the code page it took).
    std::vector<std::string> notes;
};

// path as a full path, against the current folder when it is relative; unchanged when it is
// empty or the system cannot say.
std::string FullPath(const std::string& path);

// A drawing brings no material library: it takes the one of materialsPath when given,
// else the names of the table beside it (house.aci beside house.dxf) when there is one.
// Both paths may be relative to the current folder.
HostOpened OpenForHost(const std::string& path, const std::string& materialsPath);
scenefiles::AnySceneRead OpenHostScene(const std::string& path, const std::string& materialsPath = {});

// "house.dxf opened without materials: no table was chosen", for a drawing left without.
std::string NoLibraryNote(const std::string& path);

// Where File > Save keeps the scene: its own file, or for a drawing, which the host does
// not write, the scene file beside it (house.dxf: house.json).
std::string SavePathFor(const std::string& path);

}  // namespace winhost
