#pragma once
// The scene as a document: the file it is kept in, whether it has changes that file
// does not have, and the questions and dialogs of saving it.
#include <windows.h>

#include <memory>
#include <string>

#include "winhost/app/SavedPoint.h"

class Hold;

namespace scene {
class Scene;
}

namespace scenejson {
class SceneRecord;
}

namespace winhost {

// The last part of a path, as titles and status lines show it.
std::string FileNameOf(const std::string& path);

class SceneDocument {
public:
    // record: that of the scene's read, whose form the file keeps; none for a scene the
    // host made.
    SceneDocument(scene::Scene& scene, std::string path,
                  std::shared_ptr<const scenejson::SceneRecord> record = nullptr);

    const std::string& Path() const { return path_; }
    std::string FileName() const;
    // "office.json", with a mark while there are unsaved changes.
    std::string TitleName();

    // Writes the scene to its file; an error box and false when it cannot be written.
    bool Save(HWND owner);
    // Asks for the file first, which is the scene's file from then on; false when the
    // dialog was cancelled or the file cannot be written.
    bool SaveAs(HWND owner);
    // The host's undo and redo, which move the scene along the undo stack; false when
    // there is no step to take.
    bool Undo();
    bool Redo();
    bool Modified();
    // Asks whether to save unsaved changes before the window closes: true to close.
    bool ConfirmClose(HWND owner);

private:
    bool WriteTo(HWND owner, const std::string& path);
    void NoteNewSteps();
    bool MoveAlongStack(bool (Hold::*move)());

    scene::Scene& scene_;
    std::string path_;
    std::shared_ptr<const scenejson::SceneRecord> record_;
    SavedPoint saved_;
};

}  // namespace winhost
