/*
 * Fills scenes with generated nodes and materials, makes colour lists to go with them, and
 * compares two scenes down to the first difference. AddGeometry takes its wire colours from a list
 * such as PaletteColours or RandomColours returns. SceneDifference checks the library first, then
 * walks both hierarchies together, asking NodeDifference about each pair of nodes, which in turn
 * asks DetailDifference. An empty string means "no difference" at every one of these levels.
 */
#include "tests/stress/ScaleScenes.h"

#include <random>
#include <utility>

#include "aci/AciFilter.h"
#include "host/Mtl.h"

namespace scale {
namespace {

const char* MaterialName(const scene::Node& node) {
    return node.AssignedMtl() ? node.AssignedMtl()->GetName() : "(none)";
}

// A null detail counts as a default-constructed one, so a node without a detail and a node with an
// empty one compare equal.
std::string DetailDifference(const scene::NodeDetail* expected, const scene::NodeDetail* actual) {
    static const scene::NodeDetail none;
    const scene::NodeDetail& left = expected ? *expected : none;
    const scene::NodeDetail& right = actual ? *actual : none;
    // Presence is compared before content: once both sides agree on has_value, testing left alone
    // is enough to dereference both. The mesh and the origin below rely on the same order.
    if (left.transform.has_value() != right.transform.has_value() ||
        (left.transform && left.transform->m != right.transform->m))
        return "transform";
    if (left.mesh.has_value() != right.mesh.has_value() ||
        (left.mesh && (left.mesh->positions != right.mesh->positions ||
                       left.mesh->faceIndices != right.mesh->faceIndices ||
                       left.mesh->faceSizes != right.mesh->faceSizes)))
        return "mesh";
    if (left.origin.has_value() != right.origin.has_value() ||
        (left.origin && (left.origin->aci != right.origin->aci || left.origin->Layer() != right.origin->Layer() ||
                         left.origin->Handle() != right.origin->Handle() ||
                         left.origin->trueColor != right.origin->trueColor)))
        return "drawing";
    return {};
}

std::string NodeDifference(const scene::Node& expected, const scene::Node& actual) {
    if (expected.Name() != actual.Name()) return "name \"" + std::string(actual.Name()) + "\"";
    if (expected.HasObject() != actual.HasObject() ||
        (expected.HasObject() && expected.ObjectClass() != actual.ObjectClass()))
        return "object";
    if (expected.Wire() != actual.Wire()) return "wire";
    // Converting one side to std::string compares the characters; two const char* would compare
    // addresses, which differ between two scenes.
    if (std::string(MaterialName(expected)) != MaterialName(actual))
        return std::string("material ") + MaterialName(actual);
    if (expected.IsRenderable() != actual.IsRenderable()) return "renderable";
    // SceneDifference indexes the actual children by the expected count, so this check must come
    // before it descends.
    if (expected.Children().size() != actual.Children().size()) return "child count";
    return DetailDifference(expected.Detail(), actual.Detail());
}

bool SameLook(const scene::MaterialLook& a, const scene::MaterialLook& b) {
    return a.color == b.color && a.metallic == b.metallic && a.roughness == b.roughness;
}

}  // namespace

void AddGeometry(scene::Scene& scene, Shape shape, std::size_t count,
                 const std::vector<PackedColor>& wires) {
    scene::Node* parent = &scene.Root();
    for (std::size_t i = 0; i < count; ++i) {
        // The modulo starts the colours over: with 255 wires, node 255 gets wires[0] again. The
        // list must not be empty, even for one node.
        scene::Node& node = scene.AddGeometry(*parent, std::to_string(i), wires[i % wires.size()]);
        if (shape == Shape::Chain) parent = &node;
    }
}

std::vector<PackedColor> PaletteColours(bool filtered) {
    std::vector<PackedColor> colours;
    // Index 0 is left out, so the colour of ACI n stands at position n - 1 of the 255 returned.
    for (int aci = 1; aci <= 255; ++aci) {
        const AciFilter::PaletteEntry& entry = AciFilter::Entry(aci);
        colours.push_back(static_cast<PackedColor>(filtered ? entry.filteredPacked : entry.packed));
    }
    return colours;
}

std::vector<PackedColor> RandomColours(std::size_t count, unsigned seed) {
    // The engine's sequence is fixed by the C++ standard but the distribution's mapping is not, so
    // another standard library may draw other colours from the same seed.
    std::mt19937 random(seed);
    std::uniform_int_distribution<PackedColor> colour(0, 0xFFFFFF);
    std::vector<PackedColor> colours(count);
    for (PackedColor& c : colours) c = colour(random);
    return colours;
}

std::string AddAciMaterials(scene::Scene& scene) {
    std::string table;
    for (int aci = 1; aci <= 255; ++aci) {
        const std::string name = "ACI " + std::to_string(aci);
        scene.AddMaterial(name);
        table += name + "\t" + std::to_string(aci) + "\n";
    }
    return table;
}

std::string SceneDifference(const scene::Scene& expected, const scene::Scene& actual) {
    // Equal sizes make At(i) valid on both sides in the loop below.
    if (expected.Library().Size() != actual.Library().Size()) return "library size";
    for (std::size_t i = 0; i < expected.Library().Size(); ++i) {
        if (expected.Library().At(i).Name() != actual.Library().At(i).Name() ||
            !SameLook(expected.Library().At(i).Look(), actual.Library().At(i).Look()))
            return "materials[" + std::to_string(i) + "]";
    }
    if (expected.MaterialLibraryDir() != actual.MaterialLibraryDir()) return "materialLibraryDir";
    // Both hierarchies side by side, without recursion: they may be a million deep.
    std::vector<std::pair<const scene::Node*, const scene::Node*>> pending{
        {&expected.Root(), &actual.Root()}};
    std::size_t visited = 0;
    while (!pending.empty()) {
        // The pair is copied out, not referenced, because pop_back destroys the element.
        const auto [left, right] = pending.back();
        pending.pop_back();
        const std::string difference = NodeDifference(*left, *right);
        if (!difference.empty())
            return "node " + std::to_string(visited) + " (\"" + std::string(left->Name()) + "\"): " + difference;
        ++visited;
        // Pushed last to first, so that the first child is popped next and visited counts in
        // preorder: the root is node 0, its first child node 1.
        for (std::size_t i = left->Children().size(); i-- > 0;)
            pending.emplace_back(left->Children()[i], right->Children()[i]);
    }
    return {};
}

}  // namespace scale
