// The translation run on the in-memory host against two floors of this host: a walk over
// the same nodes that sets a material on each in one pass, and the run's own design
// without its matching: collect the translatable nodes, then set each, with the same
// undo group, progress and virtual calls.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/BenchScenes.h"
#include "host/Hold.h"
#include "scene/MemoryHost.h"
#include "translate/Chromabind.h"

namespace {

// Shared body of the two Translate benchmarks. Scene, host and windows are built once outside the
// timed loop, and core points to the host, so they have to live as long as it does.
void Translate(benchmark::State& state, bench::Colours colours) {
    const auto nodes = static_cast<std::size_t>(state.range(0));
    scene::Scene scene;
    bench::BuildScene(scene, nodes, colours);
    scene::MemoryHost host(scene);
    bench::YesWindows windows(bench::WriteAciTable());
    Chromabind core(windows);
    core.ip = &host;
    // Drawing colours are matched strictly; random ones run with strict off, since few of them
    // would match the palette exactly.
    core.options.strict = colours == bench::Colours::Drawing ? 1 : 0;
    theHold.Clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core.Translate(nullptr));
        bench::TakeBackUntimed(state);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TranslateDrawing(benchmark::State& state) { Translate(state, bench::Colours::Drawing); }
void BM_TranslateRandom(benchmark::State& state) { Translate(state, bench::Colours::Random); }

// Walks the tree depth first with its own stack of pairs, a node and the index of its next child,
// so a deep scene can't exhaust the call stack. A node gets its material once its children are
// done.
void BM_SetMaterialBaseline(benchmark::State& state) {
    scene::Scene scene;
    bench::BuildScene(scene, static_cast<std::size_t>(state.range(0)), bench::Colours::Drawing);
    scene::MemoryHost host(scene);
    Interface& ip = host;
    Mtl* material = scene.Library()[0];
    theHold.Clear();
    for (auto _ : state) {
        theHold.Begin();
        std::vector<std::pair<INode*, int>> stack{{ip.GetRootNode(), 0}};
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < node->NumberOfChildren()) {
                INode* child = node->GetChildNode(next++);
                // May move the stack's storage and leave node and next dangling, so next is
                // advanced before this and the loop starts over to bind them again.
                stack.emplace_back(child, 0);
                continue;
            }
            if (node->GetObjectRef()) node->SetMtl(material);
            stack.pop_back();
        }
        theHold.Accept("Baseline");
        bench::TakeBackUntimed(state);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What Translate does apart from reading the table and matching colours.
void BM_CollectThenSetBaseline(benchmark::State& state) {
    // Two passes: the walk gathers the nodes first, and only then is the undo group opened and the
    // materials set.
    scene::Scene scene;
    bench::BuildScene(scene, static_cast<std::size_t>(state.range(0)), bench::Colours::Drawing);
    scene::MemoryHost host(scene);
    Interface& ip = host;
    Mtl* material = scene.Library()[0];
    theHold.Clear();
    std::vector<INode*> nodes;
    for (auto _ : state) {
        nodes.clear();
        // clear alone keeps the capacity; giving it back makes each iteration pay for growing the
        // list again, as a first run would.
        nodes.shrink_to_fit();
        std::vector<std::pair<INode*, int>> stack{{ip.GetRootNode(), 0}};
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < node->NumberOfChildren()) {
                // The index advances even when the child is null, so an empty slot is passed over
                // and the walk still ends.
                if (INode* child = node->GetChildNode(next++)) stack.emplace_back(child, 0);
                continue;
            }
            Object* object = node->GetObjectRef();
            // Nodes enter the list after their children: for a root with A and B, and C under A,
            // the order is C, A, B.
            if (node->Renderable() && object && object->SuperClassID() == GEOMOBJECT_CLASS_ID) nodes.push_back(node);
            stack.pop_back();
        }
        theHold.Begin();
        ip.ProgressStart("Baseline", 1, nullptr, nullptr);
        for (INode* node : nodes) {
            // Asked once per node; leaving the loop here still reaches ProgressEnd and Accept, so
            // the progress and the undo group are closed either way.
            if (ip.GetCancel()) break;
            // Nodes that have a material are skipped, so an iteration does its full work only if
            // the one before was taken back.
            if (node->GetMtl()) continue;
            // The colour isn't used; this keeps the compiler from dropping the read.
            benchmark::DoNotOptimize(node->GetWireColor());
            node->SetMtl(material);
        }
        ip.ProgressEnd();
        theHold.Accept("Baseline");
        bench::TakeBackUntimed(state);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// With the multiplier of 10 the sizes are 10000, 100000 and 1000000 nodes, and the fit to oN over
// them uses the count each benchmark gives to SetComplexityN.
constexpr int kFewest = 10000;
constexpr int kMost = 1000000;

BENCHMARK(BM_SetMaterialBaseline)->RangeMultiplier(10)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CollectThenSetBaseline)->RangeMultiplier(10)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_TranslateDrawing)->RangeMultiplier(10)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_TranslateRandom)->RangeMultiplier(10)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
