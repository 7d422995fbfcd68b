/*
 * Runs WriteScene into a string or a file and reports the outcome as a result. A std::exception
 * thrown on the way becomes an error of kind Unexpected, so callers find it where the other errors
 * are.
 */
#include "scene/SceneFile.h"

#include "scene/AtomicFile.h"
#include "scene/SceneWriter.h"
#include "scene/TextOut.h"

namespace scene {

namespace {

FileError Unexpected(const std::string& file, const std::exception& ex) {
    FileError error;
    error.kind = FileErrorKind::Unexpected;
    error.file = file;
    error.detail = ex.what();
    return error;
}

}  // namespace

SceneTextResult WriteSceneText(const Scene& scene) {
    SceneTextResult result;
    try {
        TextOut out;
        result.error = WriteScene(scene, out);
        if (!result.error) result.text = std::move(out.Buffer());
    } catch (const std::exception& ex) {
        result.error = Unexpected(std::string(), ex);
    }
    return result;
}

SceneWriteResult WriteSceneFile(const Scene& scene, const std::string& path) {
    SceneWriteResult result;
    try {
        result.error = WriteFileAtomically(path, [&](std::FILE* file) {
            TextOut out(file);
            FileError error = WriteScene(scene, out);
            // An error of WriteScene's own goes first; a failure of the output is reported with
            // its number only when there is none.
            if (!error && out.Failure() != 0) {
                error.kind = FileErrorKind::Write;
                error.number = out.Failure();
            }
            return error;
        });
    } catch (const std::exception& ex) {
        result.error = Unexpected(path, ex);
    }
    return result;
}

}  // namespace scene
