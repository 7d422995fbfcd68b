#pragma once
// The scene as a document: the file it was opened from, the scene file File > Save writes,
// whether the scene has changes that file does not have, and the questions and dialogs of
// saving it.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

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

enum class SaveOutcome { Saved, Declined, Failed };

class SceneDocument {
public:
    // openedPath is the full path of the scene file or drawing the scene was read from;
    // File > Save writes the scene file, for a drawing the one beside it. record: what the
    // scene file held, with which a save keeps its bytes but for the materials that
    // changed, as the command does; none for a drawing.
    SceneDocument(scene::Scene& scene, std::string openedPath,
                  std::shared_ptr<const scenejson::SceneRecord> record = nullptr);

    // Where File > Save writes.
    const std::string& Path() const { return path_; }
    // The folder the file dialogs start in.
    std::string Folder() const;
    // The document's name, as the title and the questions give it: the file it was opened
    // from until a scene file of its own is written ("office.dxf", then "office.json").
    std::string Name() const;
    // The name, with a mark while there are unsaved changes.
    std::string TitleName();

    // Writes the scene to its file; asks first before it replaces a file the host did not
    // write (a scene file beside a drawing); an error box when it cannot be written.
    SaveOutcome Save(HWND owner);
    // Told of every write that fails, with the file and the error's text, before the
    // error box shows: a save the close question asked for as well.
    void OnWriteError(std::function<void(const std::string& path, const std::string& error)> failed) {
        writeFailed_ = std::move(failed);
    }
    // Asks for the file first, which is the scene's file from then on.
    SaveOutcome SaveAs(HWND owner);
    // The host's undo and redo, which move the scene along the undo stack; false when
    // there is no step to take.
    bool Undo();
    bool Redo();
    bool Modified();
    // Asks whether to save unsaved changes before the document is left (the window closes,
    // another file is opened): true to go on.
    bool ConfirmLeave(HWND owner);

private:
    SaveOutcome WriteTo(HWND owner, const std::string& path);
    bool MayReplace(HWND owner);
    void NoteNewSteps();
    bool MoveAlongStack(bool (Hold::*move)());

    scene::Scene& scene_;
    std::string opened_;
    std::string path_;
    std::shared_ptr<const scenejson::SceneRecord> record_;
    SavedPoint saved_;
    std::function<void(const std::string&, const std::string&)> writeFailed_;
};

}  // namespace winhost
