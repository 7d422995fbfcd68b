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
    // Read again as text: the fast reader has handed back the bytes it had passed. A file
    // cut short while it was read is read again whole, as it is now.
    if (!read.scene || file->CutShort()) return std::nullopt;
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    SceneReadResult result;
    result.record = std::make_shared<const SceneRecord>(*read.scene, std::move(read.form), std::move(absolute),
                                                        file->Stamp(), std::move(read.splices), read.nodesDigest);
    result.scene = std::move(read.scene);
    return result;
}

// The fast reader took every file whose bytes can be kept.
std::shared_ptr<const SceneRecord> RecordOfText(const scene::Scene& scene, SceneForm form, std::string_view,
                                                const std::string&, const FileStamp&) {
    return std::make_shared<const SceneRecord>(scene, std::move(form));
}

}  // namespace scenejson
