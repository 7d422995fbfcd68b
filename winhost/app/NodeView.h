#pragma once
// The list of the scene's nodes: name (indented by depth), object, whether it renders
// (one that does not gets no material), wire colour as a swatch, material. The rows follow the hierarchy; their cells are read from the scene
// whenever they are drawn, so a refresh is a repaint.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace scene {
class Node;
class Scene;
}  // namespace scene

namespace winhost {

enum NodeColumn { kNameColumn, kObjectColumn, kRendersColumn, kWireColumn, kMaterialColumn };

class NodeView {
public:
    bool Create(HWND parent);
    HWND Window() const { return window_; }

    void ShowScene(scene::Scene& scene);
    void Refresh();
    // The last column takes the list's width that the others leave.
    void FitLastColumn();
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::string CellText(int row, int column) const;
    // Answers the list's notifications sent to the parent; false for other ones.
    bool OnNotify(const NMHDR& header, LRESULT& result);

private:
    struct Row {
        scene::Node* node;
        int depth;
    };

    void DrawSelectedSwatch(const NMLVCUSTOMDRAW& draw) const;
    void FocusSomeRow();

    HWND window_ = nullptr;
    std::vector<Row> rows_;
    mutable std::string cell_;
};

}  // namespace winhost
