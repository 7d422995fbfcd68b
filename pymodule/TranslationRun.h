#pragma once
// The plug-in's translation run over a host that answers through callbacks.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "pymodule/FedScene.h"
#include "pymodule/HostCallbacks.h"
#include "translate/TranslationOptions.h"

namespace pymodule {

class CallbackHost;

}  // namespace pymodule

class Chromabind;

namespace ui {
class WindowSystem;
}

namespace pymodule {

struct RunOutcome {
    // The run reached its end, a cancel included; false when it stopped early.
    bool reachedEnd = false;
    bool cancelled = false;
    long long handledBeforeCancel = 0;
    // The nodes the run collected, and the materials it set.
    std::size_t collected = 0;
    std::size_t assigned = 0;
};

// What a caller does around the run, as the command applies a layer table.
struct AroundRun {
    // Once the core is set up; false stops before the run.
    std::function<bool(Chromabind& core)> before;
    // After the run, told whether it reached its end uncancelled.
    std::function<void(Chromabind& core, bool completed)> after;
};

// Runs Translate with options; the exception a callback threw is rethrown once the
// run is over. assigned is left to the caller, who knows the scene.
RunOutcome RunTranslation(CallbackHost& host, ui::WindowSystem& windows, Callbacks& callbacks,
                          const TranslationOptions& options, const AroundRun& around = {});

// A scene described node by node, and the settings of one run over it.
struct FedRun {
    std::vector<FedNode> nodes;
    std::vector<std::string> library;
    // Where the table dialog starts.
    std::string materialDir;
    TranslationOptions options;
};

// The run over run's scene; each material set is told to setMaterial as it is set.
// Throws std::invalid_argument for a scene description that is wrong (FedScene).
RunOutcome TranslateFedScene(const FedRun& run, HostCallbacks callbacks, SetMaterial setMaterial);

}  // namespace pymodule
