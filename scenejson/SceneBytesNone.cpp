// A build without the fast reader: files are read as text, and the bytes of those read so
// are kept through a record made from the text.
#include <filesystem>

#include "scenejson/SceneBytes.h"
#include "scenejson/TextSplices.h"

namespace scenejson {

std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string&) { return std::nullopt; }

std::shared_ptr<const SceneRecord> RecordOfText(const scene::Scene& scene, SceneForm form,
                                                std::string_view text, const std::string& path,
                                                const FileStamp& stamp) {
    std::uint64_t digest = 0;
    bool detail = false;
    for (std::size_t i = 0; i < scene.NodeCount() && !detail; ++i) {
        detail = scene.NodeAt(i).Detail() != nullptr;
        digest += NodeDigest(scene.NodeAt(i));
    }
    std::optional<std::vector<MaterialSplice>> splices =
        detail ? std::nullopt : FindTextSplices(text, scene);
    if (!splices) return std::make_shared<const SceneRecord>(scene, std::move(form));
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    return std::make_shared<const SceneRecord>(scene, std::move(form), std::move(absolute), stamp,
                                               std::move(*splices), digest);
}

}  // namespace scenejson
