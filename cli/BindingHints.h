#pragma once
// Stands in front of the command's window system during a translation. Once the run has
// bound its table, the first box after that (with verbose, the question about missing
// materials) is followed by one line naming the library material a missing name was
// probably meant to be; when no box comes, the line comes at the end of the run. The
// boxes themselves pass through unchanged.
#include <iosfwd>
#include <string>

#include "scene/Scene.h"
#include "translate/MaterialTable.h"
#include "ui/WindowSystem.h"

namespace cli {

class BindingHints final : public ui::WindowSystem {
public:
    // materialsFile: the library file the scene's materials came from; may be empty.
    BindingHints(ui::WindowSystem& windows, std::ostream& out, const scene::Scene& scene,
                 std::string sceneFile, std::string materialsFile);

    // The run's table, whose entries tell once it is bound.
    void Watch(const MaterialTable& table) { table_ = &table; }
    // Prints the line when the table is bound with names missing, once.
    void Offer();

    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override { return windows_.LastDialogError(); }

private:
    ui::WindowSystem& windows_;
    std::ostream& out_;
    const scene::Scene& scene_;
    std::string sceneFile_;
    std::string materialsFile_;
    std::string tableFile_;
    const MaterialTable* table_ = nullptr;
    bool offered_ = false;
};

}  // namespace cli
