// A drawing of a hundred thousand nodes, "Translate!" pressed in a real host window
// and cancelled a few thousand nodes in: what the nodes, the progress display and the
// undo step show afterwards.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aci/AciFilter.h"
#include "host/Hold.h"
#include "host/IColorManager.h"
#include "host/Mtl.h"
#include "plugin/TranslatorUtility.h"
#include "scene/Scene.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"
#include "tests/windows/UserInput.h"
#include "winhost/app/RunReport.h"
#include "winhost/app/Screenshot.h"

namespace {

constexpr int kTranslate = 1032;
constexpr int kUpdateAll = 1030;
constexpr int kVerbose = 1033;

// Groups of a parent and its children, all geometry; the run lists each parent after
// its children, so a group's parent comes last of its hundred.
constexpr int kGroups = 1000;
constexpr int kGroupSize = 100;
constexpr int kNodes = kGroups * kGroupSize;

const char* const kTableMaterials[] = {"Brick", "Glass", "Steel", "Concrete"};

// The node at list position i has ACI number AciOf(i) as its wire colour; the table
// leaves every eighth number undefined.
int AciOf(int i) { return 1 + i % 255; }
bool TableDefines(int aci) { return aci % 8 != 0; }
int TableMaterialOf(int aci) { return aci % 4; }

std::string TableText() {
    std::string text;
    for (int aci = 1; aci <= 255; ++aci) {
        if (!TableDefines(aci)) continue;
        text += kTableMaterials[TableMaterialOf(aci)];
        text += "\t" + std::to_string(aci) + "\n";
    }
    return text;
}

const char* NameOf(Mtl* material) { return material ? material->GetName() : "no material"; }

// Sees every position the status bar's progress bar is set to: what the user sees.
class BarPositions {
public:
    explicit BarPositions(HWND bar) : bar_(bar) {
        active = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~BarPositions() {
        SetWindowLongPtrA(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        active = nullptr;
    }
    BarPositions(const BarPositions&) = delete;
    BarPositions& operator=(const BarPositions&) = delete;

    std::vector<int> positions;
    // Called as each position is set, before the bar takes it.
    std::function<void(int)> onSet;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == PBM_SETPOS && active) {
            active->positions.push_back(static_cast<int>(wParam));
            if (active->onSet) active->onSet(static_cast<int>(wParam));
        }
        return CallWindowProcA(original, window, message, wParam, lParam);
    }

    static inline BarPositions* active = nullptr;
    static inline WNDPROC original = nullptr;
    HWND bar_;
};

// A key press through the system's input queue, as the keyboard makes one: it reaches
// the thread of the window that has the focus.
void PressEscape() {
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_ESCAPE;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

class LargeSceneRun : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        WriteFile("tables\\drawing.aci", TableText());
        StartHost(BuildDrawing());
        ASSERT_TRUE(OpenChromabind());
    }

    std::unique_ptr<scene::Scene> BuildDrawing() {
        auto scene = std::make_unique<scene::Scene>();
        scene->SetMaterialLibraryDir("tables");
        for (const char* name : kTableMaterials) {
            tableMaterials_.push_back(&scene->AddMaterial(name));
        }
        Mtl* imported = &scene->AddMaterial("Imported");
        listed_.resize(kNodes);
        const auto add = [&](scene::Node& parent, int i) -> scene::Node& {
            // Every seventh node comes with a material of its own.
            const auto wire = static_cast<PackedColor>(AciFilter::Entry(AciOf(i)).filteredPacked);
            listed_[i] = &scene->AddGeometry(parent, "Part" + std::to_string(i), wire,
                                             i % 7 == 0 ? imported : nullptr);
            return *listed_[i];
        };
        for (int group = 0; group < kGroups; ++group) {
            const int first = group * kGroupSize;
            scene::Node& parent = add(scene->Root(), first + kGroupSize - 1);
            for (int i = first; i < first + kGroupSize - 1; ++i) add(parent, i);
        }
        for (scene::Node* node : listed_) before_.push_back(node->AssignedMtl());
        return scene;
    }

    void SetUpdateAll(bool on) {
        if ((Utility().translator.options.updateAll != 0) != on) Click(MainRollout(), kUpdateAll);
        ASSERT_EQ(Utility().translator.options.updateAll != 0, on);
    }

    void PressTranslate() { Click(MainRollout(), kTranslate); }

    // What node i holds after a run that was cancelled as it came to node cancelledAt.
    Mtl* AfterCancel(int i, int cancelledAt, bool updateAll) const {
        if (i >= cancelledAt || (before_[i] && !updateAll) || !TableDefines(AciOf(i))) {
            return before_[i];
        }
        return tableMaterials_[TableMaterialOf(AciOf(i))];
    }

    // Handled before the cancel, but with an ACI number that the table lacks.
    int NotSetBefore(int cancelledAt, bool updateAll) const {
        int count = 0;
        for (int i = 0; i < cancelledAt; ++i) {
            if ((updateAll || !before_[i]) && !TableDefines(AciOf(i))) ++count;
        }
        return count;
    }

    // Names only the first node that differs: a hundred thousand failures help nobody.
    void ExpectMaterials(const std::function<Mtl*(int)>& expected, const char* when) {
        int wrong = 0;
        int first = -1;
        for (int i = 0; i < kNodes; ++i) {
            if (listed_[i]->AssignedMtl() != expected(i) && wrong++ == 0) first = i;
        }
        ASSERT_EQ(wrong, 0) << when << ": first " << listed_[first]->Name() << " has "
                            << NameOf(listed_[first]->AssignedMtl()) << " instead of "
                            << NameOf(expected(first));
    }

    // Everything a run cancelled as it came to node cancelledAt leaves behind, then the
    // undo and redo of its one step.
    void ExpectCancelledRun(int cancelledAt, bool updateAll, const DialogScript& script,
                            const BarPositions& bar) {
        // The cancel point means a list position only while the list is in this order.
        const auto& nodes = Utility().translator.nodes;
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kNodes));
        for (int i = 0; i < kNodes; ++i) {
            ASSERT_EQ(nodes[i], listed_[i]) << "list position " << i;
        }

        const auto& shown = script.Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_FALSE(shown[0].messageBox);
        const int notSet = NotSetBefore(cancelledAt, updateAll);
        EXPECT_EQ(shown[1].text,
                  "material of " + std::to_string(notSet) + " node(s) could't be set!");

        // The node that saw the cancel has its percent shown already.
        std::vector<int> percents;
        for (int percent = 0; percent <= cancelledAt * 100 / kNodes; ++percent) {
            percents.push_back(percent);
        }
        const ProgressLog& progress = Host().Progress();
        ASSERT_EQ(progress.starts.size(), 1u);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_EQ(progress.cancelPolls, cancelledAt + 1);
        EXPECT_EQ(progress.Percents(), percents);
        std::vector<int> barPositions = {0};  // the display starts empty
        barPositions.insert(barPositions.end(), percents.begin(), percents.end());
        EXPECT_EQ(bar.positions, barPositions);
        EXPECT_FALSE(Window().Status().Showing());
        EXPECT_GE(Host().RedrawCount(), 1);

        const auto after = [&](int i) { return AfterCancel(i, cancelledAt, updateAll); };
        ExpectMaterials(after, "after the run");

        ASSERT_EQ(theHold.UndoCount(), 1u);
        EXPECT_EQ(theHold.UndoLabel(), "Chromabind");
        SendMessageA(Window().Window(), WM_COMMAND, winhost::kUndoCommand, 0);
        ExpectMaterials([&](int i) { return before_[i]; }, "after undo");
        EXPECT_EQ(theHold.UndoCount(), 0u);
        SendMessageA(Window().Window(), WM_COMMAND, winhost::kRedoCommand, 0);
        ExpectMaterials(after, "after redo");
        EXPECT_EQ(theHold.UndoCount(), 1u);
    }

    // Nodes whose material a run cancelled as it came to node cancelledAt changed.
    int ChangedBefore(int cancelledAt, bool updateAll) const {
        int changed = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (AfterCancel(i, cancelledAt, updateAll) != before_[i]) ++changed;
        }
        return changed;
    }

    std::vector<scene::Node*> listed_;
    std::vector<Mtl*> before_;
    std::vector<Mtl*> tableMaterials_;
};

TEST_F(LargeSceneRun, HostCancelAnswerStopsTheRunAndOneUndoRestoresEveryMaterial) {
    SetUpdateAll(true);
    constexpr int kCancelledAt = 4321;
    Host().CancelAfterPolls(kCancelledAt);
    BarPositions bar(Window().Status().ProgressBar());
    DialogScript script;
    script.ChooseFile("drawing.aci").Press(IDOK);

    PressTranslate();

    ExpectCancelledRun(kCancelledAt, true, script, bar);
}

TEST_F(LargeSceneRun, EscapeKeyDuringTheRunStopsItAndOneUndoRestoresEveryMaterial) {
    SetUpdateAll(false);
    // Pressed as the display reaches 3 %, when the run comes to node 3000.
    constexpr int kCancelledAt = 3000;
    BarPositions bar(Window().Status().ProgressBar());
    bool pressed = false;
    bool hostWindowActive = false;
    bar.onSet = [&](int percent) {
        if (percent != 3 || pressed) return;
        pressed = true;
        hostWindowActive = GetActiveWindow() == Window().Window();
        PressEscape();
    };
    DialogScript script;
    script.ChooseFile("drawing.aci").Press(IDOK);

    PressTranslate();

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(hostWindowActive) << "the key went to another window";
    Pump();
    EXPECT_EQ(Window().Status().Text(),
              "Chromabind: cancelled after 3,000 of 100,000 nodes, " +
                  winhost::Grouped(ChangedBefore(kCancelledAt, false)) +
                  " changed; Edit > Undo Chromabind takes them back");
    ExpectCancelledRun(kCancelledAt, false, script, bar);
}

// The panel's part of the window, as the screen shows it.
winhost::Picture PanelPixels(HWND window, HWND panel) {
    winhost::Picture whole;
    EXPECT_TRUE(winhost::CaptureWindow(window, whole));
    RECT frame, part;
    GetWindowRect(window, &frame);
    GetWindowRect(panel, &part);
    winhost::Picture cut;
    cut.width = part.right - part.left;
    cut.height = part.bottom - part.top;
    for (int y = part.top - frame.top; y < part.bottom - frame.top; ++y) {
        const auto row = whole.rgb.begin() + (static_cast<long>(y) * whole.width + part.left - frame.left) * 3;
        cut.rgb.insert(cut.rgb.end(), row, row + cut.width * 3);
    }
    return cut;
}

bool Shows(const winhost::Picture& picture, COLORREF colour) {
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        if (RGB(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]) == colour) return true;
    }
    return false;
}

TEST_F(LargeSceneRun, WhileBusyAClickIsDroppedAndThePanelStillPaints) {
    SetUpdateAll(false);
    // No closing box: its modal loop would swallow a click left over from the run.
    Click(MainRollout(), kVerbose);
    ASSERT_EQ(Utility().translator.options.verbose, 0);
    BarPositions bar(Window().Status().ProgressBar());
    const HWND panel = Window().Panel().Window();
    winhost::Picture early, late, meter;
    bar.onSet = [&](int percent) {
        switch (percent) {
        case 2:  // a click on Translate! while the run is on
            ClickAt(CentreOf(GetDlgItem(MainRollout(), kTranslate)));
            break;
        case 10:
            early = PanelPixels(Window().Window(), panel);
            break;
        case 20:  // as when a window that covered the panel goes away
            RedrawWindow(panel, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_ALLCHILDREN);
            break;
        case 60:
            late = PanelPixels(Window().Window(), panel);
            meter = PanelPixels(Window().Window(), Window().Status().ProgressBar());
            break;
        default:
            break;
        }
    };
    DialogScript script;
    script.ChooseFile("drawing.aci");

    PressTranslate();
    Pump(300);

    // No second open dialog came of the click.
    EXPECT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(Host().Progress().starts.size(), 1u);
    ASSERT_FALSE(early.rgb.empty());
    EXPECT_TRUE(early.rgb == late.rgb) << "the panel was not painted again during the run";
    EXPECT_TRUE(Shows(late, GetColorManager()->GetColor(kColorActiveCommand)))
        << "Translate! latched in the active command colour";
    EXPECT_TRUE(Shows(meter, GetSysColor(COLOR_HIGHLIGHT))) << "the progress shown";
    EXPECT_EQ(Window().Status().Text(),
              "Chromabind: " + winhost::Grouped(ChangedBefore(kNodes, false)) +
                  " nodes changed; Edit > Undo Chromabind takes them back");
}

}  // namespace
