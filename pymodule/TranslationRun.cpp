/*
 * Runs one translation at a time over a host that answers through callbacks. TranslateFedScene
 * builds the scene, host and windows, then RunTranslation drives the core between the two optional
 * hooks. All of them share one Callbacks object, which holds a callback's exception until the run
 * is over.
 */
#include "pymodule/TranslationRun.h"

#include <mutex>

#include "host/Hold.h"

#include "pymodule/CallbackHost.h"
#include "pymodule/CallbackWindowSystem.h"
#include "translate/Chromabind.h"

namespace pymodule {

namespace {

// Runs share the process's undo holder: one at a time, each leaving it empty, as the
// host that called keeps its own undo and the scene of a run may go with it.
class OneRunAtATime {
public:
    OneRunAtATime() : lock_(mutex_) {}
    // This body runs before lock_ is destroyed, so the holder is emptied while the mutex is still
    // held.
    ~OneRunAtATime() { theHold.Clear(); }
    OneRunAtATime(const OneRunAtATime&) = delete;
    OneRunAtATime& operator=(const OneRunAtATime&) = delete;

private:
    static std::mutex mutex_;
    std::lock_guard<std::mutex> lock_;
};

std::mutex OneRunAtATime::mutex_;

}  // namespace

RunOutcome RunTranslation(CallbackHost& host, ui::WindowSystem& windows, Callbacks& callbacks,
                          const TranslationOptions& options, const AroundRun& around) {
    // Declared before core and so destroyed after it. The mutex is not recursive: a hook or
    // callback must not start another run.
    const OneRunAtATime alone;
    Chromabind core(windows);
    core.ip = &host;
    core.options = options;
    RunOutcome outcome;
    // If before answers false, Translate is skipped, but after is still called, with completed
    // false.
    const bool ready = !around.before || around.before(core);
    outcome.reachedEnd = ready && core.Translate(nullptr);
    if (around.after) around.after(core, outcome.reachedEnd && !host.Cancelled());
    // Comes after the after hook, so that hook runs even when a callback threw; no outcome is
    // returned then.
    callbacks.Rethrow();
    outcome.cancelled = host.Cancelled();
    outcome.handledBeforeCancel = host.HandledBeforeCancel();
    outcome.collected = core.nodes.size();
    return outcome;
}

RunOutcome TranslateFedScene(const FedRun& run, HostCallbacks hostCallbacks, SetMaterial setMaterial) {
    Callbacks callbacks(std::move(hostCallbacks));
    SetMaterial guarded;
    if (setMaterial) {
        guarded = [&](std::size_t node, std::size_t material) {
            callbacks.Guard([&] { setMaterial(node, material); });
        };
    }
    FedScene scene(run.nodes, run.library, run.options.filter != 0, guarded);
    CallbackHost host(scene.Root(), scene.Library(), run.materialDir, callbacks);
    CallbackWindowSystem windows(callbacks);
    RunOutcome outcome = RunTranslation(host, windows, callbacks, run.options);
    outcome.assigned = scene.Assigned();
    return outcome;
}

}  // namespace pymodule
