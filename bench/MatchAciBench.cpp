// MatchAci in its four modes, for colours of the palette and for any colours.
#include <benchmark/benchmark.h>

#include <vector>

#include "aci/AciFilter.h"
#include "tests/stress/ScaleScenes.h"

namespace {

// Arguments: strict (0, 1), filtered (0, 1), colours (0: of the chosen palette, 1: random).
void BM_MatchAci(benchmark::State& state) {
    const bool strict = state.range(0) != 0;
    const bool filtered = state.range(1) != 0;
    const bool random = state.range(2) != 0;
    const std::vector<PackedColor> colours =
        random ? scale::RandomColours(4096, 3) : scale::PaletteColours(filtered);
    AciFilter::EnsureDerived();
    for (auto _ : state) {
        for (PackedColor colour : colours) benchmark::DoNotOptimize(AciFilter::MatchAci(colour, strict, filtered));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * colours.size()));
}
BENCHMARK(BM_MatchAci)
    ->ArgNames({"strict", "filtered", "random"})
    ->ArgsProduct({{1, 0}, {1, 0}, {0, 1}});

}  // namespace
