#include "winhost/app/SceneDocument.h"

#include <filesystem>
#include <set>
#include <utility>

#include "host/Hold.h"
#include "scenejson/SceneFile.h"
#include "winhost/app/HostScenes.h"
#include "winhost/app/SceneFileDialogs.h"

namespace winhost {

namespace {

const char kCaption[] = "Chromabind host";

// The scene files this program has written or opened: a later save replaces them without
// a question, whichever window writes them.
std::set<std::string>& OwnFiles() {
    static std::set<std::string> files;
    return files;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SceneDocument::SceneDocument(scene::Scene& scene, std::string openedPath,
                             std::shared_ptr<const scenejson::SceneRecord> record)
    : scene_(scene), opened_(std::move(openedPath)), path_(SavePathFor(opened_)), record_(std::move(record)) {
    if (path_ == opened_) OwnFiles().insert(path_);
    saved_.Saved(theHold.UndoCount());
}

std::string SceneDocument::Folder() const {
    return std::filesystem::path(path_).parent_path().string();
}

std::string SceneDocument::Name() const {
    return FileNameOf(OwnFiles().count(path_) ? path_ : opened_);
}

std::string SceneDocument::TitleName() { return Name() + (Modified() ? " *" : ""); }

bool SceneDocument::MayReplace(HWND owner) {
    if (OwnFiles().count(path_) || !Exists(path_)) return true;
    const std::string question = FileNameOf(path_) + " exists: replace it?";
    return MessageBoxA(owner, question.c_str(), kCaption,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

SaveOutcome SceneDocument::WriteTo(HWND owner, const std::string& path) {
    const scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene_, path, record_.get());
    if (!written) {
        const std::string error = written.error.Text();
        if (writeFailed_) writeFailed_(path, error);
        MessageBoxA(owner, error.c_str(), kCaption, MB_OK | MB_ICONERROR);
        return SaveOutcome::Failed;
    }
    // The file just written is what the next save keeps the bytes of; else the record of
    // the read still gives the file's form.
    if (auto written = scenejson::RecordWritten(scene_, path)) record_ = std::move(written);
    path_ = path;
    OwnFiles().insert(path_);
    saved_.Saved(theHold.UndoCount());
    return SaveOutcome::Saved;
}

SaveOutcome SceneDocument::Save(HWND owner) {
    if (!MayReplace(owner)) return SaveOutcome::Declined;
    return WriteTo(owner, path_);
}

SaveOutcome SceneDocument::SaveAs(HWND owner) {
    // The system's dialog asks before it replaces a file.
    const std::string path = AskSceneSavePath(owner, path_);
    if (path.empty()) return SaveOutcome::Declined;
    return WriteTo(owner, FullPath(path));
}

bool SceneDocument::Undo() { return MoveAlongStack(&Hold::Undo); }
bool SceneDocument::Redo() { return MoveAlongStack(&Hold::Redo); }

// Steps made since the document last looked are noted first: the move would hide them.
bool SceneDocument::MoveAlongStack(bool (Hold::*move)()) {
    NoteNewSteps();
    if (!(theHold.*move)()) return false;
    saved_.Moved(theHold.UndoCount());
    return true;
}

// Steps come from the plug-ins' runs, which the document does not see: a depth it did
// not move to itself is a change.
void SceneDocument::NoteNewSteps() {
    if (theHold.UndoCount() != saved_.Depth()) saved_.Changed(theHold.UndoCount());
}

bool SceneDocument::Modified() {
    NoteNewSteps();
    return saved_.Modified();
}

bool SceneDocument::ConfirmLeave(HWND owner) {
    if (!Modified()) return true;
    // A drawing's changes go to the scene file beside it, never to the drawing.
    const std::string where = Name() == FileNameOf(path_) ? "" : " in " + FileNameOf(path_);
    const std::string question = "Save the changes to " + Name() + where + "?";
    switch (MessageBoxA(owner, question.c_str(), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Save(owner) == SaveOutcome::Saved;
    case IDNO:
        return true;
    default:
        return false;
    }
}

}  // namespace winhost
