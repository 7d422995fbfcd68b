// The byte-keeping write, whichever reader made the record.
#include "scenejson/FileBytes.h"
#include "scenejson/SceneBytes.h"
#include "scenejson/SceneRecord.h"
#include "scenejson/SceneSplice.h"

namespace scenejson {

bool WriteSceneByBytes(const scene::Scene& scene, const SceneRecord* record, files::TextOut& out) {
    if (!record) return false;
    const std::optional<std::vector<NodeIndex>> changed = record->ChangedMaterials(scene);
    if (!changed) return false;
    const std::unique_ptr<FileWindow> file = FileWindow::Open(record->Path(), record->Stamp());
    if (!file || !SpliceChangedMaterials(scene, *file, record->Splices(), *changed, out)) return false;
    if (file->Intact()) return true;
    // The file changed while it was copied: the scene is written anew, unless what was
    // written cannot be taken back, which out then reports.
    return !out.Discard();
}

}  // namespace scenejson
