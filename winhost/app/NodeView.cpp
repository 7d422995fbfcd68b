/*
 * Shows the scene's hierarchy in a virtual list view, which holds a row count but no text of its
 * own. ShowScene flattens the tree into rows of node pointers and depths, and the control then
 * asks for each visible cell through notifications that the parent must pass to OnNotify. The rows
 * don't own their nodes, so a change to the hierarchy needs another ShowScene before the next
 * paint, while a changed name, colour or material needs just Refresh. Create has to succeed before
 * the other calls can reach a window.
 */
#include "winhost/app/NodeView.h"

#include <commctrl.h>

#include <cstdio>
#include <iterator>
#include <utility>

#include "host/Mtl.h"
#include "scene/Scene.h"
#include "scenejson/FileNames.h"
#include "text/Hex.h"

namespace winhost {

namespace {

struct ColumnLayout {
    const char* title;
    int width;
};

// The order must match NodeColumn, since the index here becomes the subitem number that CellText
// and the drawing code compare with those values.
constexpr ColumnLayout kColumns[] = {
    {"Node", 220}, {"Object", 70}, {"Renders", 60}, {"Wire colour", 90}, {"Material", 120}};

// The weights add up to 1000, so brightness runs from 0 to 255000 and the threshold lies near the
// middle. Pure green gives 149685 and takes black text; pure red gives 76245 and takes white.
COLORREF ContrastingText(PackedColor wire) {
    const unsigned red = RedOf(wire), green = GreenOf(wire), blue = BlueOf(wire);
    return red * 299 + green * 587 + blue * 114 > 128000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

}  // namespace

bool NodeView::Create(HWND parent) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // LVS_OWNERDATA makes the list virtual: it sends LVN_GETDISPINFO for the text it needs, which
    // OnNotify answers.
    window_ = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0,
        0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) return false;
    SendMessageA(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(kColumns[i].title);
        column.cx = kColumns[i].width;
        column.iSubItem = i;
        SendMessageA(window_, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    return true;
}

void NodeView::ShowScene(scene::Scene& scene) {
    rows_.clear();
    // Depth first, parents before their children, without recursion: hierarchies from
    // CAD files can be deep.
    std::vector<std::pair<scene::Node*, int>> pending;
    const auto& top = scene.Root().Children();
    // Pushed in reverse so that the first child is popped first. With A and B at the top and C
    // under A, the rows come out as A at depth 0, C at 1, B at 0.
    for (auto child = top.rbegin(); child != top.rend(); ++child) pending.emplace_back(*child, 0);
    while (!pending.empty()) {
        // Copied by value, because pop_back destroys the element and the pushes below may move the
        // vector's storage.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        rows_.push_back({node, depth});
        const auto& children = node->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.emplace_back(*child, depth + 1);
        }
    }
    // A virtual list learns its length from this message alone, so it must follow each rebuild of
    // rows_.
    SendMessageA(window_, LVM_SETITEMCOUNT, rows_.size(), 0);
    Refresh();
}

void NodeView::FitLastColumn() {
    SendMessageA(window_, LVM_SETCOLUMNWIDTH, std::size(kColumns) - 1, LVSCW_AUTOSIZE_USEHEADER);
}

void NodeView::Refresh() {
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

std::string NodeView::CellText(int row, int column) const {
    // A row outside the list gives empty text, so a request that doesn't match rows_ never indexes
    // past its end.
    if (row < 0 || row >= RowCount()) return {};
    const scene::Node& node = *rows_[row].node;
    switch (column) {
    case kNameColumn:
        return std::string(2 * rows_[row].depth, ' ').append(node.Name());
    case kObjectColumn: {
        if (!node.HasObject()) return "-";
        // A class without a known name is shown by its number.
        const char* name = scenejson::SuperClassName(node.ObjectClass());
        return name ? name : std::to_string(node.ObjectClass());
    }
    case kRendersColumn:
        return node.IsRenderable() ? "yes" : "no";
    case kWireColumn: {
        return text::HexColour(node.Wire());
    }
    case kMaterialColumn:
        return node.AssignedMtl() ? node.AssignedMtl()->GetName() : "";
    default:
        return {};
    }
}

// Full-row selection paints its highlight over every cell: the wire colour is drawn
// again inside it, with a margin of the highlight around it.
void NodeView::DrawSelectedSwatch(const NMLVCUSTOMDRAW& draw) const {
    const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    if (row >= rows_.size() ||
        !(SendMessageA(window_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED)) {
        return;
    }
    // LVM_GETSUBITEMRECT reads its request from the rectangle it fills: left holds the kind of
    // bounds, top the subitem.
    RECT cell = {LVIR_BOUNDS, kWireColumn, 0, 0};
    if (!SendMessageA(window_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) return;
    InflateRect(&cell, -2, -2);
    const PackedColor wire = rows_[row].node->Wire();
    HBRUSH brush = CreateSolidBrush(wire);
    FillRect(draw.nmcd.hdc, &cell, brush);
    DeleteObject(brush);
    const std::string text = CellText(static_cast<int>(row), kWireColumn);
    SetBkMode(draw.nmcd.hdc, TRANSPARENT);
    SetTextColor(draw.nmcd.hdc, ContrastingText(wire));
    cell.left += 2;
    DrawTextA(draw.nmcd.hdc, text.c_str(), static_cast<int>(text.size()), &cell,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A list with the focus and no focused row would show no cue at all.
void NodeView::FocusSomeRow() {
    // Starting at -1 searches from the first row; a result of 0 or more means that some row
    // already has the focus.
    if (rows_.empty() || SendMessageA(window_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) >= 0) {
        return;
    }
    LVITEMA item = {};
    // The mask names the focus bit alone, so the selection stays as it was.
    item.stateMask = LVIS_FOCUSED;
    item.state = LVIS_FOCUSED;
    const LRESULT top = SendMessageA(window_, LVM_GETTOPINDEX, 0, 0);
    SendMessageA(window_, LVM_SETITEMSTATE, top, reinterpret_cast<LPARAM>(&item));
}

bool NodeView::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != window_) return false;
    if (header.code == NM_SETFOCUS) {
        FocusSomeRow();
        result = 0;
        return true;
    }
    if (header.code == LVN_GETDISPINFOA) {
        // The reply travels in the notification structure itself, hence the cast that removes
        // const.
        auto& info = reinterpret_cast<NMLVDISPINFOA&>(const_cast<NMHDR&>(header));
        if (info.item.mask & LVIF_TEXT) {
            cell_ = CellText(info.item.iItem, info.item.iSubItem);
            // Copies at most cchTextMax characters including the terminator, so a long name is cut
            // to the control's buffer.
            lstrcpynA(info.item.pszText, cell_.c_str(), info.item.cchTextMax);
        }
        result = 0;
        return true;
    }
    if (header.code != NM_CUSTOMDRAW) return false;
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header));
    // Each stage's result asks for the next: the list's prepaint requests item stages, and an
    // item's prepaint requests its subitems and the postpaint that draws the selected swatch.
    // Dropping a flag silences the stages after it.
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        result = CDRF_NOTIFYITEMDRAW;
        return true;
    case CDDS_ITEMPREPAINT:
        result = CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return true;
    case CDDS_ITEMPOSTPAINT:
        DrawSelectedSwatch(draw);
        result = CDRF_DODEFAULT;
        return true;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (draw.iSubItem == kWireColumn && row < rows_.size()) {
            const PackedColor wire = rows_[row].node->Wire();
            draw.clrTextBk = wire;
            draw.clrText = ContrastingText(wire);
        } else {
            // Colours set for one subitem carry over to those drawn after it, so the other cells
            // set the window colours again; otherwise the material cell would take on the wire
            // colour.
            draw.clrTextBk = GetSysColor(COLOR_WINDOW);
            draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        }
        result = CDRF_NEWFONT;
        return true;
    }
    default:
        result = CDRF_DODEFAULT;
        return true;
    }
}

}  // namespace winhost
