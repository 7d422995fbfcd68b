// The host window resized: its pixels as the screen shows them afterwards, how small it
// may get, the panel's scroll bar, the node list's columns.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "tests/windows/HostFixture.h"
#include "tests/windows/UserInput.h"
#include "winhost/app/Screenshot.h"

namespace {

const char kScene[] = R"({
  "materials": ["Brick"],
  "root": {"children": [
    {"name": "Wall", "object": "geometry", "wire": "#FC0000"},
    {"name": "Sketch", "object": "geometry", "wire": "#FC0000", "renderable": false}
  ]}
})";

class WindowPaint : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartHost(kScene);
        ASSERT_TRUE(OpenChromabind());
        Pump(150);
    }

    winhost::Picture Shot() {
        winhost::Picture picture;
        EXPECT_TRUE(winhost::CaptureWindow(Window().Window(), picture));
        return picture;
    }

    // The part of the window right of the node list and the status bar: the command
    // panel and the status bar's size grip.
    RECT PanelRegion() {
        RECT frame, list;
        GetWindowRect(Window().Window(), &frame);
        GetWindowRect(Window().Utilities().ListWindow(), &list);
        return {list.left - frame.left, list.top - frame.top, frame.right - frame.left,
                frame.bottom - frame.top};
    }

    void Resize(int width, int height) {
        SetWindowPos(Window().Window(), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump(200);
    }

    // What a full repaint of every window draws now.
    winhost::Picture Repainted() {
        RedrawWindow(Window().Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(200);
        return Shot();
    }
};

RECT WindowBox(HWND window) {
    RECT box;
    GetWindowRect(window, &box);
    return box;
}

// Where the pages of the panel end, in the panel's client coordinates, against the
// client's height.
struct PanelFill {
    long pagesBottom;
    long clientHeight;
};

PanelFill FillOf(winhost::RollupPanel& panel) {
    RECT client;
    GetClientRect(panel.Window(), &client);
    RECT last = WindowBox(panel.Pages().back().dialog);
    MapWindowPoints(nullptr, panel.Window(), reinterpret_cast<POINT*>(&last), 2);
    return {last.bottom, client.bottom};
}

bool ScrollBarShown(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL) != 0; }

// The mouse takes the window's bottom right corner to a point and lets go, as a
// person shrinks or enlarges it.
void DragCorner(HWND window, POINT to) {
    const RECT box = WindowBox(window);
    const POINT corner = {box.right - 2, box.bottom - 2};
    MouseTo(corner);
    MouseButton(true, corner);
    MouseTo({(corner.x + to.x) / 2, (corner.y + to.y) / 2});
    MouseTo(to);
    MouseButton(false, to);
}

long DifferingPixels(const winhost::Picture& a, const winhost::Picture& b, const RECT& region) {
    if (a.width != b.width || a.height != b.height) return -1;
    long differing = 0;
    for (int y = region.top; y < region.bottom && y < a.height; ++y) {
        for (int x = region.left; x < region.right && x < a.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            if (a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] ||
                a.rgb[at + 2] != b.rgb[at + 2]) {
                ++differing;
            }
        }
    }
    return differing;
}

TEST_F(WindowPaint, EveryResizeShowsThePanelAsAFullRepaintDrawsIt) {
    const struct {
        int width, height;
    } sizes[] = {{900, 680}, {1000, 760}, {1100, 860}, {860, 640}, {1200, 900}};
    for (const auto& size : sizes) {
        Resize(size.width, size.height);
        const winhost::Picture shown = Shot();
        const winhost::Picture full = Repainted();
        EXPECT_EQ(DifferingPixels(shown, full, PanelRegion()), 0)
            << "after the resize to " << size.width << " x " << size.height;
    }
}

}  // namespace

namespace {

TEST_F(WindowPaint, ShrinkingStopsWhereTheWholePanelStillShows) {
    SendMessageA(Window().Panel().Pages()[1].header, BM_CLICK, 0, 0);  // About rolled down
    const RECT before = WindowBox(Window().Window());
    DragCorner(Window().Window(), {before.left + 50, before.top + 50});
    Pump(300);

    const RECT after = WindowBox(Window().Window());
    EXPECT_LT(after.bottom - after.top, before.bottom - before.top) << "the drag did not resize";
    const PanelFill fill = FillOf(Window().Panel());
    EXPECT_LE(fill.pagesBottom, fill.clientHeight) << "the About rollout is cut off";
    EXPECT_FALSE(ScrollBarShown(Window().Panel().Window()));
    EXPECT_GE(after.right - after.left, 400) << "the node list keeps a usable width";
}

TEST_F(WindowPaint, PanelScrollsWhileItsRolloutsAreTallerThanIt) {
    winhost::RollupPanel& panel = Window().Panel();
    // As small as the window gets with the About rollout rolled up; then rolled down.
    Resize(200, 100);
    EXPECT_FALSE(ScrollBarShown(panel.Window()));
    SendMessageA(panel.Pages()[1].header, BM_CLICK, 0, 0);
    Pump();
    ASSERT_GT(FillOf(panel).pagesBottom, FillOf(panel).clientHeight);
    EXPECT_TRUE(ScrollBarShown(panel.Window()));

    SendMessageA(panel.Window(), WM_VSCROLL, SB_BOTTOM, 0);
    Pump();
    EXPECT_GT(panel.ScrollPosition(), 0);
    PanelFill fill = FillOf(panel);
    EXPECT_LE(fill.pagesBottom, fill.clientHeight) << "scrolled to the end, the last page shows";
    EXPECT_GT(fill.pagesBottom, fill.clientHeight - 20) << "and no further";

    // The wheel scrolls back up, as far as the top.
    MouseTo(CentreOf(panel.Window()));
    Wheel(+20);
    Pump();
    EXPECT_EQ(panel.ScrollPosition(), 0);

    Resize(900, 760);
    EXPECT_FALSE(ScrollBarShown(panel.Window()));
    EXPECT_EQ(panel.ScrollPosition(), 0);
}

TEST_F(WindowPaint, NodeListFillsItsWidthAndSaysWhichNodesRender) {
    HWND list = Window().Nodes().Window();
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(columns, 5);
    char title[64] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    SendMessageA(list, LVM_GETCOLUMNA, winhost::kRendersColumn, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(title, "Renders");
    EXPECT_EQ(Window().Nodes().CellText(0, winhost::kRendersColumn), "yes");
    EXPECT_EQ(Window().Nodes().CellText(1, winhost::kRendersColumn), "no");

    for (int width : {900, 1200}) {
        Resize(width, 700);
        int total = 0;
        for (int i = 0; i < columns; ++i) {
            total += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
        }
        RECT client;
        GetClientRect(list, &client);
        EXPECT_EQ(total, client.right) << "at a window width of " << width;
    }
}

}  // namespace

namespace {

// The longest summary a run gives, at the smallest size the window takes: what the status
// bar shows of it fits beside the notes and the grip, and the whole text is in the messages.
TEST_F(WindowPaint, TheRunSummaryFitsAtTheSmallestWidth) {
    Resize(200, 100);
    const std::string summary =
        "Chromabind: cancelled after 3,000 of 100,000 nodes, 2,259 changed; Edit > Undo "
        "Chromabind takes them back";
    for (bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes ? "with notes" : "without notes");
        if (withNotes) Window().Note(summary);
        Window().Status().SetText(summary);
        const std::string shown = Window().Status().Shown();
        EXPECT_EQ(summary.rfind(shown, 0), 0u) << shown;
        HWND bar = Window().Status().Window();
        HDC dc = GetDC(bar);
        HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        SelectObject(dc, before);
        ReleaseDC(bar, dc);
        RECT part;
        SendMessageA(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        const int grip = withNotes ? 0 : GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_LE(size.cx, part.right - part.left - grip) << '"' << shown << "\" is cut";
    }
    EXPECT_EQ(Window().Messages().Lines().back(), summary);
}

}  // namespace
