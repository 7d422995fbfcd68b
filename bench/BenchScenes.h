#pragma once
// The scenes, tables and stand-ins the benchmarks share.
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "scene/Scene.h"
#include "ui/WindowSystem.h"

namespace bench {

enum class Colours {
    // A few hundred wire colours, all of the filtered palette, as a drawing has them.
    Drawing,
    // Any of the 2^24 colours.
    Random,
};

// nodes geometric nodes in layers of a thousand under the root, each layer a node
// without object, with a material "ACI n" for each ACI number.
void BuildScene(scene::Scene& scene, std::size_t nodes, Colours colours);

// Writes the table naming "ACI n" for each n from 1 to 255 into the temporary folder;
// its path.
std::string WriteAciTable();

// Undoes the iteration's run and forgets it, outside the measured time, so that every
// iteration starts from the same scene.
void TakeBackUntimed(benchmark::State& state);

// A folder for the benchmarks' large files.
std::string TempPath(const std::string& name);

// Every question answered Yes, the open dialog choosing one file.
class YesWindows final : public ui::WindowSystem {
public:
    explicit YesWindows(std::string path) : path_(std::move(path)) {}
    int ShowMessageBox(HostWindow, const std::string&, const std::string&, unsigned) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override { return 0; }

private:
    std::string path_;
};

}  // namespace bench
