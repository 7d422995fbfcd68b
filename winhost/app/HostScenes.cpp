#include "winhost/app/HostScenes.h"

#include <filesystem>
#include <system_error>

#include "scenefiles/OpenScene.h"
#include "scenefiles/SceneFormat.h"

namespace winhost {
namespace {

std::string WithExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

bool IsDrawing(const std::string& path) {
    return scenefiles::FormatOf(path) == scenefiles::SceneFormat::Drawing;
}

}  // namespace

scenefiles::AnySceneRead OpenHostScene(const std::string& path, const std::string& materialsPath) {
    scenefiles::OpenRequest request;
    request.scenePath = path;
    request.materialsPath = materialsPath;
    const std::string table = WithExtension(path, ".aci");
    std::error_code error;
    if (IsDrawing(path) && std::filesystem::is_regular_file(table, error)) request.tablePath = table;
    return scenefiles::OpenScene(request);
}

std::string SavePathFor(const std::string& path) {
    return IsDrawing(path) ? WithExtension(path, ".json") : path;
}

}  // namespace winhost
