#pragma once
// Helpers of the DXF tests, the benchmarks and the fuzzer: the committed drawings, their
// binary form, drawings made up on the fly, and walking a read scene.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dxf/ByteSource.h"
#include "scene/Scene.h"

namespace dxftest {

// An ASCII drawing from its groups, each "code value": {"0 SECTION", "2 ENTITIES", ...}.
// The group at index k starts on line 2k + 1.
std::string Groups(std::initializer_list<std::string_view> groups);

// The bytes of tests/dxf/drawings/name.
std::string DrawingBytes(const std::string& name);
std::string DrawingPath(const std::string& name);

// The same groups as a binary drawing: two-byte codes as from R13, else one byte with
// the escape 255 for larger codes.
std::string ToBinary(std::string_view ascii, bool wideCodes);

// An ASCII drawing of count entities, each the given group lines (without the type, which
// is type), made while it is read: a drawing of any size in no memory.
class GeneratedDrawing final : public dxf::ByteSource {
public:
    GeneratedDrawing(std::string type, std::string groups, std::uint64_t count);
    std::size_t Read(char* buffer, std::size_t size) override;
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    std::string head_;
    std::string entity_;
    std::string tail_;
    std::uint64_t count_;
    std::uint64_t emitted_ = 0;  // entities
    std::size_t at_ = 0;         // in the piece being emitted
    int piece_ = 0;              // head, entities, tail
    std::uint64_t bytesRead_ = 0;
};

struct Found {
    const scene::Node* node = nullptr;
    // The product of the transforms from the root down to the node.
    scene::Transform world;
};

// "Walls/Outer/3DFACE C2": children of the root by name, the first of equal names; the
// children of a block an insert places are its own here, as the scene shows them.
Found FindPath(const scene::Scene& scene, std::string_view path);

// Every node of the scene in one line each: names, object, wire, renderable, origin,
// transform and mesh, to compare two readings of the same drawing.
std::string Outline(const scene::Scene& scene);

}  // namespace dxftest
