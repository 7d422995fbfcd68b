/*
 * Writes a scene to text or to a file in the same two steps: WriteSceneByBytes is tried first, and
 * only when it returns false does WriteScene build the document anew, in the form FormOf takes
 * from the record. Exceptions from either become an Unexpected error in the result.
 */
#include "scenejson/SceneFile.h"

#include <filesystem>

#include "files/AtomicFile.h"
#include "files/TextOut.h"
#include "scenejson/SceneBytes.h"
#include "scenejson/SceneRecord.h"
#include "scenejson/SceneWriter.h"

namespace scenejson {

namespace {

files::FileError Unexpected(const std::string& file, const std::exception& ex) {
    files::FileError error;
    error.kind = files::FileErrorKind::Unexpected;
    error.file = file;
    error.detail = ex.what();
    return error;
}

// The form the scene's read found, none for a scene built in code or another's record.
const SceneForm* FormOf(const scene::Scene& scene, const SceneRecord* record) {
    return record && record->Of(scene) ? &record->Form() : nullptr;
}

}  // namespace

SceneTextResult WriteSceneText(const scene::Scene& scene, const SceneRecord* record) {
    SceneTextResult result;
    try {
        files::TextOut out;
        if (!WriteSceneByBytes(scene, record, out)) result.error = WriteScene(scene, FormOf(scene, record), out);
        // The text stays empty on an error, so half a scene is not handed on.
        if (!result.error) result.text = std::move(out.Buffer());
    } catch (const std::exception& ex) {
        result.error = Unexpected(std::string(), ex);
    }
    return result;
}

SceneWriteResult WriteSceneFile(const scene::Scene& scene, const std::string& path, const SceneRecord* record) {
    SceneWriteResult result;
    try {
        result.error = files::WriteFileAtomically(path, [&](std::FILE* file) {
            files::TextOut out(file);
            files::FileError error;
            if (!WriteSceneByBytes(scene, record, out)) {
                error = WriteScene(scene, FormOf(scene, record), out,
                                   std::filesystem::path(path).parent_path().string());
            }
            // WriteSceneByBytes also returns true when bytes it wrote could not be taken back, so
            // out is asked here; an error already found is kept.
            if (!error && out.Failure() != 0) {
                error.kind = files::FileErrorKind::Write;
                error.number = out.Failure();
            }
            return error;
        });
    } catch (const std::exception& ex) {
        result.error = Unexpected(path, ex);
    }
    return result;
}

std::string SceneFolderOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    // Without an absolute path the folder comes from path as given.
    if (ec) folder = std::filesystem::path(path).parent_path();
    return folder.string();
}

}  // namespace scenejson
