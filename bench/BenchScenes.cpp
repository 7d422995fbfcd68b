/*
 * Prepares what the benchmarks run on: a layered scene, a table file in the temporary folder, and
 * a window system that answers without a user. Both the scene and the table get their materials
 * from the same helper, so their names correspond. Random choices use fixed seeds, which keeps
 * runs comparable.
 */
#include "bench/BenchScenes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "host/Hold.h"
#include "tests/stress/ScaleScenes.h"

namespace bench {

void BuildScene(scene::Scene& scene, std::size_t nodes, Colours colours) {
    constexpr std::size_t kLayer = 1000;
    scale::AddAciMaterials(scene);
    const auto palette = scale::PaletteColours(true);
    const auto wires = colours == Colours::Random ? scale::RandomColours(nodes, 7) : std::vector<PackedColor>{};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    scene::Node* layer = nullptr;
    for (std::size_t i = 0; i < nodes; ++i) {
        // Index 0 meets this condition, so layer is set before its first use; node 2500 lands in
        // "layer 2".
        if (i % kLayer == 0) layer = &scene.AddNode(scene.Root(), "layer " + std::to_string(i / kLayer));
        const PackedColor wire = colours == Colours::Random ? wires[i] : palette[pick(random)];
        scene.AddGeometry(*layer, std::to_string(i), wire);
    }
}

std::string TempPath(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "chromabind-bench";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

std::string WriteAciTable() {
    scene::Scene names;
    const std::string path = TempPath("aci.aci");
    // The scene is discarded and only the returned text is kept. The temporary stream closes at
    // the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << scale::AddAciMaterials(names);
    return path;
}

int YesWindows::ShowMessageBox(HostWindow, const std::string&, const std::string&, unsigned style) {
    return (style & 0xF) == ui::kMbYesNo ? ui::kIdYes : ui::kIdOk;
}

bool YesWindows::RunOpenFileDialog(ui::OpenFileRequest& request) {
    std::strncpy(request.fileName, path_.c_str(), sizeof request.fileName - 1);
    return true;
}

void TakeBackUntimed(benchmark::State& state) {
    state.PauseTiming();
    // Undo has to come first, since Clear drops the records it works from.
    theHold.Undo();
    theHold.Clear();
    state.ResumeTiming();
}

}  // namespace bench
