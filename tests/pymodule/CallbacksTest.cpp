// What a host of callbacks sees of a run: its answers, its notes, its cancel, and a
// callback that fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pymodule/TranslationRun.h"
#include "scene/Node.h"
#include "tests/support/TempFolder.h"

namespace {

using scene::Rgb;

// Four walls of ACI 1 under a table that repeats it, so the run asks once.
class CallbackRun : public ::testing::Test {
protected:
    // The callbacks write what they hear into one list, so a test can check the order across them
    // as well as the calls themselves. The cancelled callback stays unset; tests that need it add
    // their own. ask says yes, which lets the run go on past the index defined twice.
    CallbackRun() {
        table = folder.Write("t.aci", "Brick\t1\nGlass\t1\n");
        run.library = {"Brick", "Glass"};
        for (const char* name : {"A", "B", "C", "D"})
            run.nodes.push_back({name, -1, true, true, Rgb(252, 0, 0), 0, -1});
        callbacks.chooseTable = [this](const std::string& dir) {
            calls.push_back("choose " + dir);
            return table;
        };
        callbacks.ask = [this](const std::string& text) {
            calls.push_back("ask " + text);
            return true;
        };
        callbacks.showError = [this](const std::string& text) { calls.push_back("error " + text); };
        callbacks.note = [this](const std::string& text) { calls.push_back("note " + text); };
        callbacks.progressStart = [this](const std::string& title) { calls.push_back("start " + title); };
        callbacks.progressUpdate = [this](int percent) { calls.push_back("update " + std::to_string(percent)); };
        callbacks.progressEnd = [this] { calls.push_back("end"); };
        callbacks.redraw = [this] { calls.push_back("redraw"); };
    }

    // The setter receives positions in run.nodes and run.library: "set 1 0" means node B was given
    // Brick.
    pymodule::RunOutcome Run() {
        return pymodule::TranslateFedScene(run, callbacks, [this](std::size_t node, std::size_t material) {
            calls.push_back("set " + std::to_string(node) + " " + std::to_string(material));
        });
    }

    support::TempFolder folder;
    std::string table;
    pymodule::FedRun run;
    pymodule::HostCallbacks callbacks;
    std::vector<std::string> calls;
};

// Progress is reported before each node, as the share already handled: 0, 25, 50 and 75 for four
// nodes, with no 100 at the end. The material is 0 throughout because the first line for an index
// wins over the repeated one.
TEST_F(CallbackRun, HearsTheRunInOrder) {
    run.materialDir = "/lib";
    const pymodule::RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.reachedEnd);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.collected, 4u);
    EXPECT_EQ(outcome.assigned, 4u);
    const std::vector<std::string> expected = {
        "choose /lib", "ask Material index 1 already defined\nContinue?", "start Updating nodes ...",
        "update 0", "set 0 0", "update 25", "set 1 0", "update 50", "set 2 0", "update 75", "set 3 0",
        "redraw", "end"};
    EXPECT_EQ(calls, expected);
}

// The run polls once per node, before setting its material. Polls one and two answer false and the
// third true, so nodes 0 and 1 are set and 2 and 3 are not. A cancelled run still counts as having
// reached its end.
TEST_F(CallbackRun, CancelledAfterSomeNodesKeepsWhatWasSet) {
    int polls = 0;
    callbacks.cancelled = [&] { return ++polls > 2; };
    const pymodule::RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.reachedEnd);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.handledBeforeCancel, 2);
    EXPECT_EQ(outcome.assigned, 2u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set 1 0"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set 2 0"), 0);
    EXPECT_EQ(calls.back(), "end");
}

// With no callback to choose a table there is nothing to read, so the run stops before it would
// need the empty setter.
TEST_F(CallbackRun, WithoutCallbacksEndsQuietlyAtTheDialog) {
    const pymodule::RunOutcome outcome =
        pymodule::TranslateFedScene(run, pymodule::HostCallbacks{}, pymodule::SetMaterial{});
    EXPECT_FALSE(outcome.reachedEnd);
    EXPECT_EQ(outcome.assigned, 0u);
}

// Each case swaps one callback for a throwing one that records nothing itself, which is why "ask"
// or "update 0" is absent from its own list. The lists also fix the order within a node: progress,
// then the cancel poll, then the setter. "choose " ends in a blank because no material folder is
// set.
TEST_F(CallbackRun, ACallbackThatThrowsEndsTheRunAndItsExceptionComesBack) {
    struct Case {
        const char* name;
        std::function<void(pymodule::HostCallbacks&)> breakIt;
        // The calls the run still made: none after the throw but the display's end.
        std::vector<std::string> after;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    const std::vector<Case> cases = {
        {"ask", [&](auto& c) { c.ask = [&](const std::string&) -> bool { boom(); return true; }; },
         {"choose "}},
        {"cancelled", [&](auto& c) { c.cancelled = [&]() -> bool { boom(); return false; }; },
         {"choose ", "ask Material index 1 already defined\nContinue?", "start Updating nodes ...",
          "update 0", "end"}},
        {"progress", [&](auto& c) { c.progressUpdate = [&](int percent) { if (percent > 0) boom(); }; },
         {"choose ", "ask Material index 1 already defined\nContinue?", "start Updating nodes ...",
          "set 0 0", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The fixture's callbacks are put back after each case, so that only one is broken at a
        // time.
        pymodule::HostCallbacks saved = callbacks;
        c.breakIt(callbacks);
        // The inner handler checks the message and throws again, because EXPECT_THROW looks only
        // at the type.
        EXPECT_THROW(
            {
                try {
                    Run();
                } catch (const std::runtime_error& error) {
                    EXPECT_STREQ(error.what(), "boom");
                    throw;
                }
            },
            std::runtime_error);
        EXPECT_EQ(calls, c.after);
        callbacks = saved;
    }
}

// The count of 1 shows that no further node is tried after the throw, and the display is still
// closed although the exception passes through the run.
TEST_F(CallbackRun, ASetMaterialThatThrowsStopsTheLoopAndEndsTheDisplay) {
    int sets = 0;
    EXPECT_THROW(pymodule::TranslateFedScene(run, callbacks,
                                             [&](std::size_t, std::size_t) {
                                                 ++sets;
                                                 throw std::runtime_error("read-only");
                                             }),
                 std::runtime_error);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(calls.back(), "end");
}

// An unopened file gives both the error box and a note with path and reason. An overlong path
// gives the note alone.
TEST_F(CallbackRun, NotesBesideTheBoxNameTheFileTheDialogCannotGive) {
    struct Case {
        std::string path;
        std::vector<std::string> expected;
    };
    const std::string missing = folder / "missing.aci";
    // With the slash this is 260 bytes, one more than the run accepts.
    const std::string longPath = "/" + std::string(259, 'x');
    const std::vector<Case> cases = {
        {missing, {"choose ", "error Error opening file!", "note " + missing + ": No such file or directory"}},
        {longPath, {"choose ", "note " + longPath + ": the path is longer than 259 bytes"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        callbacks.chooseTable = [&](const std::string& dir) {
            calls.push_back("choose " + dir);
            return c.path;
        };
        EXPECT_FALSE(Run().reachedEnd);
        EXPECT_EQ(calls, c.expected);
    }
}

}  // namespace
