#pragma once
// The scenes the host application opens and exports: JSON scene files and DXF drawings
// read by the scene layer, glTF written by it, as the command does.
#include <string>

#include "scenefiles/AnyScene.h"

namespace winhost {

// A drawing brings no material library: it takes the one of materialsPath when given,
// else the names of the table beside it (house.aci beside house.dxf) when there is one.
scenefiles::AnySceneRead OpenHostScene(const std::string& path, const std::string& materialsPath = {});

// Where File > Save keeps the scene: its own file, or for a drawing, which the host does
// not write, the scene file beside it (house.dxf: house.json).
std::string SavePathFor(const std::string& path);

}  // namespace winhost
