#include <filesystem>
#include <memory>

#include "scene/SceneSource.h"
#include "scenejson/FastSceneReader.h"
#include "scenejson/FileBytes.h"
#include "scenejson/SceneBytes.h"
#include "scenejson/SceneSplice.h"

namespace scenejson {
namespace {

// Bytes kept in memory behind the place the reader has come to.
constexpr std::size_t kKeptBehind = 1 << 20;

std::function<void(std::size_t)> ReleaseBehind(FileBytes& file) {
    return [&file](std::size_t offset) {
        if (offset > kKeptBehind) file.Release(offset - kKeptBehind);
    };
}

}  // namespace

std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string& path) {
    const std::unique_ptr<FileBytes> file = FileBytes::Read(path, FastReadPadding());
    // Whatever stops it here, the reading of text says in its own words.
    if (!file) return std::nullopt;

    const std::string sceneFolder = SceneFolderOf(path);
    FastRead read = ReadSceneFast(file->Bytes(), sceneFolder, ReleaseBehind(*file));
    // Read again as text: the fast reader has handed back the bytes it had passed.
    if (!read.scene) return std::nullopt;
    auto source = std::make_unique<scene::SceneSource>();
    std::error_code ec;
    source->path = std::filesystem::absolute(path, ec).string();
    if (ec) source->path = path;
    source->stamp = file->Stamp();
    source->splices = std::move(read.splices);
    read.scene->KeepSource(std::move(source));
    SceneReadResult result;
    result.scene = std::move(read.scene);
    return result;
}

bool WriteSceneByBytes(const scene::Scene& scene, files::TextOut& out) {
    const scene::SceneSource* source = scene.Source();
    if (!source) return false;
    // The fast reader takes no looks, so a look was given after the file was read.
    for (std::size_t i = 0; i < scene.Library().Size(); ++i) {
        if (!scene.Library().At(i).Look().Empty()) return false;
    }
    const std::unique_ptr<FileWindow> file = FileWindow::Open(source->path, source->stamp);
    if (!file || !SpliceMaterials(scene, *file, source->splices, out)) return false;
    if (file->Intact()) return true;
    // The file changed while it was copied: the scene is written anew, unless what was
    // written cannot be taken back, which out then reports.
    return !out.Discard();
}

}  // namespace scenejson
