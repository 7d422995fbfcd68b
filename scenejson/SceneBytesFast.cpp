#include <filesystem>
#include <memory>

#include "scenejson/FastSceneReader.h"
#include "scenejson/FileBytes.h"
#include "scenejson/SceneBytes.h"
#include "scenejson/SceneRecord.h"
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
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    SceneReadResult result;
    result.record = std::make_shared<const SceneRecord>(*read.scene, std::move(read.form), std::move(absolute),
                                                        file->Stamp(), std::move(read.splices), read.nodesDigest);
    result.scene = std::move(read.scene);
    return result;
}

bool WriteSceneByBytes(const scene::Scene& scene, const SceneRecord* record, files::TextOut& out) {
    if (!record) return false;
    const std::optional<std::vector<NodeIndex>> changed = record->ChangedMaterials(scene);
    if (!changed) return false;
    const std::unique_ptr<FileWindow> file = FileWindow::Open(record->Path(), record->Stamp());
    if (!file || !SpliceChangedMaterials(scene, *file, record->Splices(), *changed, out)) return false;
    if (file->Intact()) return true;
    // The file changed while it was copied: the scene is written anew, unless what was
    // written cannot be taken back, which out then reports.
    return !out.Discard();
}

}  // namespace scenejson
