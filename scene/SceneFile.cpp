#include "scene/SceneFile.h"

#include <cstring>
#include <filesystem>

#include "scene/AtomicFile.h"
#include "scene/SceneBytes.h"
#include "scene/SceneWriter.h"
#include "scene/TextOut.h"

namespace scene {

SceneTextResult WriteSceneText(const Scene& scene) {
    SceneTextResult result;
    try {
        TextOut out;
        if (!WriteSceneByBytes(scene, out)) result.error = WriteScene(scene, out);
        if (result.error.empty()) result.text = std::move(out.Buffer());
    } catch (const std::exception& ex) {
        result.error = ex.what();
    }
    return result;
}

SceneWriteResult WriteSceneFile(const Scene& scene, const std::string& path) {
    SceneWriteResult result;
    try {
        result.error = WriteFileAtomically(path, [&](std::FILE* file) {
            TextOut out(file);
            std::string error;
            if (!WriteSceneByBytes(scene, out)) error = WriteScene(scene, out);
            if (error.empty() && out.Failure() != 0) {
                error = std::string("cannot write: ") + std::strerror(out.Failure());
            }
            return error;
        });
    } catch (const std::exception& ex) {
        result.error = path + ": " + ex.what();
    }
    return result;
}

std::string SceneFolderOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec) folder = std::filesystem::path(path).parent_path();
    return folder.string();
}

}  // namespace scene
