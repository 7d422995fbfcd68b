#pragma once
// DXF drawings (ASCII R12 to 2018, and binary) read as scenes: a node per layer under the
// root, under it the layer's model-space entities and inserts in drawing order. Surfaces
// become geometry nodes with a mesh, the wire colour of their resolved ACI number and
// where they came from; inserts become nodes with the insert's transform that hold the
// block's entities. What is no surface is counted, not read. The scene keeps the
// drawing's coordinates and says their unit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/ByteSource.h"
#include "dxf/ReadError.h"
#include "dxf/Skipped.h"
#include "scene/Scene.h"

namespace dxf {

struct ReadOptions {
    // The unit of the drawing's coordinates, whatever its header says; none: the
    // header's ($INSUNITS), or metres when it names none.
    std::optional<scene::LengthUnit> units;
    // Wire colours from the gamma-filtered palette, as the translation run matches by
    // default; the plain palette otherwise.
    bool filteredPalette = true;
    // Inserts multiply their blocks: a small file may describe more than memory holds.
    // A node of a surface takes about 500 bytes with its mesh (a block entity's placements
    // share one: about 300), a vertex about 30: the limits stop a drawing at about 12 GB,
    // where a drawing of ten million faces (5 GB) still reads, or 1 GB in a 32-bit process.
    static constexpr bool kWideAddresses = sizeof(void*) >= 8;
    std::uint64_t maxNodes = kWideAddresses ? 25'000'000 : 1'500'000;
    std::uint64_t maxVertices = kWideAddresses ? 250'000'000 : 25'000'000;
    // Entities placed, a block's once for each insert, those skipped included.
    std::uint64_t maxPlacedEntities = 1'000'000'000;
};

struct DrawingReadResult {
    // None when the drawing could not be read.
    std::unique_ptr<scene::Scene> scene;
    SkippedCounts skipped;
    // The drawing names no unit and none was given: its coordinates are taken as metres.
    bool unitless = false;
    // What the reader had to assume, one line each: "code page \"ANSI_999\" is not known ...".
    std::vector<std::string> notes;
    files::FileError error;

    explicit operator bool() const { return scene != nullptr; }
};

DrawingReadResult ReadDrawingFile(const std::string& path, const ReadOptions& options = {});
// fileName names the drawing in errors.
DrawingReadResult ReadDrawing(ByteSource& source, const std::string& fileName,
                              const ReadOptions& options = {});
DrawingReadResult ReadDrawingText(std::string_view bytes, const std::string& fileName,
                                  const ReadOptions& options = {});

}  // namespace dxf
