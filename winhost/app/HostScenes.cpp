/*
 * Opens a scene file or drawing for the host and derives the paths and notes that go with it.
 * OpenForHost makes both paths full before anything is read, then gathers the read result, whether
 * a material library is still to be chosen, and the notes, each led by the file's name.
 */
#include "winhost/app/HostScenes.h"

#include <filesystem>

#include "scenefiles/OpenScene.h"
#include "scenefiles/SceneFormat.h"
#include "winhost/system/WindowsCodePages.h"

namespace winhost {

std::string FullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    // The error_code form reports instead of throwing, and the file need not exist.
    // lexically_normal resolves dots by text alone: C:\plans\..\house.dxf becomes C:\house.dxf.
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

HostOpened OpenForHost(const std::string& path, const std::string& materialsPath) {
    // A drawing's names in a double-byte code page are read with the system's tables.
    UseWindowsCodePages();
    const std::string full = FullPath(path);
    const scenefiles::OpenRequest request =
        scenefiles::WithTableBeside({full, FullPath(materialsPath), {}, true});
    HostOpened opened;
    opened.read = scenefiles::OpenScene(request);
    opened.path = full;
    // A failed read awaits nothing, so the user is not asked for its library.
    opened.awaitsLibrary = opened.read && scenefiles::LibraryAwaitsTable(request);
    const std::string name = std::filesystem::path(full).filename().string();
    // As the command says them on standard error, each with the file's name.
    if (!opened.read.skipped.empty()) opened.notes.push_back(name + ": " + opened.read.skipped);
    for (const std::string& note : opened.read.notes) opened.notes.push_back(name + ": " + note);
    return opened;
}

scenefiles::AnySceneRead OpenHostScene(const std::string& path, const std::string& materialsPath) {
    return std::move(OpenForHost(path, materialsPath).read);
}

std::string NoLibraryNote(const std::string& path) {
    return std::filesystem::path(path).filename().string() +
           " opened without materials: no table was chosen";
}

std::string SavePathFor(const std::string& path) {
    if (scenefiles::FormatOf(path) != scenefiles::SceneFormat::Drawing) return path;
    // Only the last extension is replaced: plan.v2.dxf gives plan.v2.json.
    return std::filesystem::path(path).replace_extension(".json").string();
}

}  // namespace winhost
