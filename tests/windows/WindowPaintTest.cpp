// The host window's pixels as the screen shows them, after it is resized.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/windows/HostFixture.h"
#include "winhost/app/Screenshot.h"

namespace {

const char kScene[] = R"({
  "materials": ["Brick"],
  "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}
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
