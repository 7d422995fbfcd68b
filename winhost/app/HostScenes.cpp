#include "winhost/app/HostScenes.h"

#include <filesystem>

#include "scenefiles/OpenScene.h"
#include "scenefiles/SceneFormat.h"

namespace winhost {

HostOpened OpenForHost(const std::string& path, const std::string& materialsPath) {
    const scenefiles::OpenRequest request = scenefiles::WithTableBeside({path, materialsPath, {}, true});
    HostOpened opened;
    opened.read = scenefiles::OpenScene(request);
    opened.path = path;
    opened.awaitsLibrary = opened.read && scenefiles::LibraryAwaitsTable(request);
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
    return std::filesystem::path(path).replace_extension(".json").string();
}

}  // namespace winhost
