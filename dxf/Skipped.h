#pragma once
// What a drawing holds that the reader does not turn into geometry, counted by kind so
// that a command can say so in one line: entities, and single faces of the ones read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

enum class Skip {
    AcisSolids,
    Texts,
    Dimensions,
    Hatches,
    Images,
    CurvesWithoutThickness,  // LINE, ARC, CIRCLE, polylines without thickness; splines, ellipses
    Points,
    Viewports,
    PaperSpace,
    ExternalReferences,
    Invisible,      // group 60 set: the drawing hides the entity
    EmptyGeometry,  // a surface entity without a face that has an area
    // Faces a glTF file cannot hold: a corner past the range of 32-bit floats, or an
    // outline that crosses itself.
    FacesBeyondFloatRange,
    TwistedFaces,
    Other,
};

constexpr std::size_t kSkipKinds = static_cast<std::size_t>(Skip::Other) + 1;

struct SkippedCounts {
    std::array<std::uint64_t, kSkipKinds> counts{};

    std::uint64_t operator[](Skip kind) const { return counts[static_cast<std::size_t>(kind)]; }
    void Add(Skip kind, std::uint64_t count = 1) { counts[static_cast<std::size_t>(kind)] += count; }
    void Add(const SkippedCounts& other);
    std::uint64_t Total() const;
};

// The kind under which an entity type that is not read as geometry is counted.
Skip SkipKindOf(std::string_view entityType);

// "3 ACIS solids, 120 texts skipped"; empty when nothing was skipped.
std::string SkippedSummary(const SkippedCounts& skipped);

}  // namespace dxf
