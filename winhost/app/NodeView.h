#pragma once
// The list of the scene's nodes: name (indented by depth), object, wire colour as a
// swatch, material. The rows follow the hierarchy; their cells are read from the scene
// whenever they are drawn, so a refresh is a repaint.
#include <windows.h>

#include <string>
#include <vector>

namespace scene {
class Node;
class Scene;
}  // namespace scene

namespace winhost {

enum NodeColumn { kNameColumn, kObjectColumn, kWireColumn, kMaterialColumn };

class NodeView {
public:
    bool Create(HWND parent);
    HWND Window() const { return window_; }

    void ShowScene(scene::Scene& scene);
    void Refresh();
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::string CellText(int row, int column) const;
    // Answers the list's notifications sent to the parent; false for other ones.
    bool OnNotify(const NMHDR& header, LRESULT& result);

private:
    struct Row {
        scene::Node* node;
        int depth;
    };

    HWND window_ = nullptr;
    std::vector<Row> rows_;
    mutable std::string cell_;
};

}  // namespace winhost
