#include "winhost/app/SceneDocument.h"

#include <utility>

#include "host/Hold.h"
#include "scenejson/SceneFile.h"
#include "winhost/app/SaveAsDialog.h"

namespace winhost {

namespace {

const char kCaption[] = "Chromabind host";

}  // namespace

SceneDocument::SceneDocument(scene::Scene& scene, std::string path,
                             std::shared_ptr<const scenejson::SceneRecord> record)
    : scene_(scene), path_(std::move(path)), record_(std::move(record)) {
    saved_.Saved(theHold.UndoCount());
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SceneDocument::FileName() const { return FileNameOf(path_); }

std::string SceneDocument::TitleName() { return FileName() + (Modified() ? " *" : ""); }

bool SceneDocument::WriteTo(HWND owner, const std::string& path) {
    const scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene_, path, record_.get());
    if (!written) {
        MessageBoxA(owner, written.error.Text().c_str(), kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    path_ = path;
    saved_.Saved(theHold.UndoCount());
    return true;
}

bool SceneDocument::Save(HWND owner) { return WriteTo(owner, path_); }

bool SceneDocument::SaveAs(HWND owner) {
    const std::string path = AskSceneSavePath(owner, path_);
    return !path.empty() && WriteTo(owner, path);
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

bool SceneDocument::ConfirmClose(HWND owner) {
    if (!Modified()) return true;
    const std::string question = "Save the changes to " + FileName() + "?";
    switch (MessageBoxA(owner, question.c_str(), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Save(owner);
    case IDNO:
        return true;
    default:
        return false;
    }
}

}  // namespace winhost
