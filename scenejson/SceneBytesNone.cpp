// A build without the fast reader: files are read as text, and the bytes of those read so
// are kept through a record made from the text.
#include <filesystem>

#include "scenejson/SceneBytes.h"
#include "scenejson/TextSplices.h"

namespace scenejson {

std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string&) { return std::nullopt; }

std::shared_ptr<const SceneRecord> RecordOfText(const scene::Scene& scene, std::string_view text,
                                                const std::string& path, const FileStamp& stamp) {
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        if (scene.NodeAt(i).Detail()) return nullptr;
    }
    std::optional<std::vector<MaterialSplice>> splices = FindTextSplices(text, scene);
    if (!splices) return nullptr;
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    return std::make_shared<const SceneRecord>(scene, std::move(absolute), stamp, std::move(*splices));
}

}  // namespace scenejson
