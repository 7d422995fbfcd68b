/*
 * Two constant tables carry the work: one maps entity type names to a kind, the other holds the
 * wording of each kind. Counts sit in an array indexed by the numeric value of Skip, so sets of
 * counts merge slot by slot. The summary walks the same slots in enum order, which fixes the order
 * of its parts.
 */
#include "dxf/Skipped.h"

#include <numeric>

namespace dxf {
namespace {

struct KindName {
    const char* one;
    const char* many;
};

// Indexed by the value of Skip, so the rows must keep the enum's order. A surplus row does not
// compile, but a missing one leaves null pointers at the end.
constexpr KindName kNames[kSkipKinds] = {
    {"ACIS solid", "ACIS solids"},
    {"text", "texts"},
    {"dimension", "dimensions"},
    {"hatch", "hatches"},
    {"image", "images"},
    {"curve without thickness", "curves without thickness"},
    {"point", "points"},
    {"viewport", "viewports"},
    {"paper-space entity", "paper-space entities"},
    {"external reference", "external references"},
    {"invisible entity", "invisible entities"},
    {"entity without faces", "entities without faces"},
    {"face beyond the range of 32-bit floats", "faces beyond the range of 32-bit floats"},
    {"twisted face", "twisted faces"},
    {"other entity", "other entities"},
};

struct TypeKind {
    std::string_view type;
    Skip kind;
};

// Only the name is looked at, so a LINE or CIRCLE with thickness must be told apart before the
// lookup. Kinds that depend on more than the type, such as Invisible or TwistedFaces, have no row.
constexpr TypeKind kTypes[] = {
    {"3DSOLID", Skip::AcisSolids},      {"BODY", Skip::AcisSolids},
    {"REGION", Skip::AcisSolids},       {"SURFACE", Skip::AcisSolids},
    {"EXTRUDEDSURFACE", Skip::AcisSolids}, {"LOFTEDSURFACE", Skip::AcisSolids},
    {"REVOLVEDSURFACE", Skip::AcisSolids}, {"SWEPTSURFACE", Skip::AcisSolids},
    {"PLANESURFACE", Skip::AcisSolids}, {"NURBSURFACE", Skip::AcisSolids},
    {"TEXT", Skip::Texts},              {"MTEXT", Skip::Texts},
    {"ATTRIB", Skip::Texts},            {"ATTDEF", Skip::Texts},
    {"SHAPE", Skip::Texts},             {"DIMENSION", Skip::Dimensions},
    {"ARC_DIMENSION", Skip::Dimensions}, {"LEADER", Skip::Dimensions},
    {"MLEADER", Skip::Dimensions},      {"MULTILEADER", Skip::Dimensions},
    {"TOLERANCE", Skip::Dimensions},    {"HATCH", Skip::Hatches},
    {"MPOLYGON", Skip::Hatches},        {"IMAGE", Skip::Images},
    {"WIPEOUT", Skip::Images},          {"OLEFRAME", Skip::Images},
    {"OLE2FRAME", Skip::Images},        {"PDFUNDERLAY", Skip::Images},
    {"DWFUNDERLAY", Skip::Images},      {"DGNUNDERLAY", Skip::Images},
    {"LINE", Skip::CurvesWithoutThickness}, {"ARC", Skip::CurvesWithoutThickness},
    {"CIRCLE", Skip::CurvesWithoutThickness}, {"POLYLINE", Skip::CurvesWithoutThickness},
    {"LWPOLYLINE", Skip::CurvesWithoutThickness}, {"ELLIPSE", Skip::CurvesWithoutThickness},
    {"SPLINE", Skip::CurvesWithoutThickness}, {"XLINE", Skip::CurvesWithoutThickness},
    {"RAY", Skip::CurvesWithoutThickness}, {"HELIX", Skip::CurvesWithoutThickness},
    {"MLINE", Skip::CurvesWithoutThickness}, {"POINT", Skip::Points},
    {"VIEWPORT", Skip::Viewports},
};

}  // namespace

void SkippedCounts::Add(const SkippedCounts& other) {
    for (std::size_t i = 0; i < kSkipKinds; ++i) counts[i] += other.counts[i];
}

std::uint64_t SkippedCounts::Total() const {
    // The start value sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

Skip SkipKindOf(std::string_view entityType) {
    for (const TypeKind& entry : kTypes) {
        // The match is exact and case-sensitive: "line" falls through to Other.
        if (entry.type == entityType) return entry.kind;
    }
    return Skip::Other;
}

std::string SkippedSummary(const SkippedCounts& skipped) {
    std::string line;
    for (std::size_t i = 0; i < kSkipKinds; ++i) {
        const std::uint64_t count = skipped.counts[i];
        if (count == 0) continue;
        // Tests the text, not i, because kinds before this one may have been zero: 3 solids and 1
        // text give "3 ACIS solids, 1 text skipped".
        if (!line.empty()) line += ", ";
        line += std::to_string(count) + " " + (count == 1 ? kNames[i].one : kNames[i].many);
    }
    return line.empty() ? line : line + " skipped";
}

}  // namespace dxf
