// Writing a .glb of a million triangles, against writing as many bytes to a file: once as
// one mesh, once as a thousand nodes of a thousand triangles, as a drawing has them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "gltf/GltfFile.h"

namespace {

constexpr std::uint32_t kTriangles = 1000000;

// A bumpy grid of triangular faces, columns wide and rows deep (two triangles a cell).
scene::MeshData Terrain(std::uint32_t columns, std::uint32_t rows, double y0) {
    scene::MeshData mesh;
    for (std::uint32_t r = 0; r <= rows; ++r) {
        for (std::uint32_t c = 0; c <= columns; ++c) {
            // Vertices are stored row by row, columns + 1 to a row. The height depends on y0 + r,
            // so strips laid end to end have equal heights along their common edge.
            mesh.positions.insert(mesh.positions.end(),
                                  {double(c), y0 + r, std::sin(c * 0.1) * std::cos((y0 + r) * 0.1)});
        }
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            // With 500 columns, the cell at row 1, column 2 has a = 503, b = 504, d = 1004 and e =
            // 1005. Its two triangles share the diagonal from a to e and wind the same way.
            const std::uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            mesh.faceIndices.insert(mesh.faceIndices.end(), {a, b, e, a, e, d});
            mesh.faceSizes.insert(mesh.faceSizes.end(), {3, 3});
        }
    }
    return mesh;
}

void BuildTerrain(scene::Scene& scene, std::uint32_t nodes) {
    const std::uint32_t columns = nodes == 1 ? 1000 : 500;
    // One node gets 500 rows of 1000 cells, a thousand nodes get one row of 500 cells each; both
    // make a million triangles. A count that does not divide evenly would yield fewer than the
    // kTriangles reported as items.
    const std::uint32_t rowsPerNode = kTriangles / nodes / (2 * columns);
    for (std::uint32_t i = 0; i < nodes; ++i) {
        // The cast wraps, so the first wire value repeats every 256 nodes.
        scene::Node& node = scene.Root().AddChild("Terrain " + std::to_string(i)).WithGeometry().WithWire(
            static_cast<std::uint8_t>(i), 128, 64);
        node.EditDetail().mesh = scene.AddMesh(Terrain(columns, rowsPerNode, double(i) * rowsPerNode));
    }
}

// Each scene is built on first request and kept for the whole process. Every count other than 1
// shares the second scene, whose size is fixed by the first such request.
const scene::Scene& TerrainScene(std::uint32_t nodes) {
    static scene::Scene one, thousand;
    scene::Scene& scene = nodes == 1 ? one : thousand;
    if (scene.Root().Children().empty()) BuildTerrain(scene, nodes);
    return scene;
}

// nodes: 1 or 1000
void BM_WriteGlb(benchmark::State& state) {
    const scene::Scene& scene = TerrainScene(static_cast<std::uint32_t>(state.range(0)));
    const std::string out = bench::TempPath("terrain.glb");
    for (auto _ : state) {
        if (!gltf::WriteGltfFile(scene, out, gltf::Container::Binary)) state.SkipWithError("not written");
    }
    // Each iteration writes to the same path, so this is the size of one output, not the sum of
    // them.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(out));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

// The floor: the same number of bytes, in 64 KiB blocks, into a new file.
void BM_WriteBytesBaseline(benchmark::State& state) {
    const std::string glb = bench::TempPath("terrain.glb");
    // Only the size of this file is needed. It is made from the single mesh when absent, before
    // the loop and therefore untimed.
    if (!std::filesystem::exists(glb)) gltf::WriteGltfFile(TerrainScene(1), glb, gltf::Container::Binary);
    const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(glb));
    const std::string out = bench::TempPath("bytes.bin");
    const std::vector<char> block(1 << 16, 'x');
    for (auto _ : state) {
        std::FILE* file = std::fopen(out.c_str(), "wb");
        for (std::size_t left = bytes; left > 0;) {
            // The last block is cut to what is left: 150000 bytes go out as 65536, 65536 and
            // 18928.
            const std::size_t size = std::min(left, block.size());
            std::fwrite(block.data(), 1, size, file);
            left -= size;
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Wall-clock time is reported for both, so that waiting on the disk counts as well as processor
// time.
BENCHMARK(BM_WriteBytesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteGlb)->ArgName("nodes")->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
