/*
 * Writes a scene as glTF, takes the bytes apart again and works out where the vertices land, so
 * that tests can hold the file against the scene. WriteAndRead goes through FromBinary or
 * FromEmbedded; both fill the parsed JSON and the raw buffer bytes, which the ReadBack methods
 * then read from. On the file side positions come from accessors and node matrices, on the scene
 * side from the scene's own transforms. The scene side stays in the drawing's axes, so a caller
 * has to turn one of the two before comparing.
 */
#include "ReadBack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scene/Placements.h"
#include "scene/ScenePlace.h"

namespace gltf_samples {
namespace {

std::uint32_t WordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    // The lowest byte comes first in the file, so the loop starts from the last. Without the
    // unsigned cast a byte of 0x80 or more could spread its sign over the higher bytes.
    for (int k = 3; k >= 0; --k) word = (word << 8) | static_cast<unsigned char>(bytes[offset + k]);
    return word;
}

using Matrix = std::array<double, 16>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Both are stored by columns. The product applies b first and then a, so a parent's
            // matrix goes on the left.
            for (int k = 0; k < 4; ++k) product[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
        }
    }
    return product;
}

Vec3 Apply(const Matrix& m, const Vec3& p) {
    Vec3 out{};
    for (int row = 0; row < 3; ++row) out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    return out;
}

Matrix Identity() { return scene::Transform{}.m; }

// A node's matrix, or its translation * rotation * scale as glTF composes them: a
// reader's view, worked out here on its own rather than by the writer's code, so that a
// mistake there shows.
Matrix LocalMatrix(const nlohmann::json& node) {
    if (node.contains("matrix")) return node["matrix"].get<Matrix>();
    const std::array<double, 4> q = node.value("rotation", std::array<double, 4>{0, 0, 0, 1});
    const Vec3 t = node.value("translation", Vec3{0, 0, 0});
    const Vec3 s = node.value("scale", Vec3{1, 1, 1});
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // Each line of four is a column. For a quarter turn about Z, z and w are both 0.7071, so the
    // first column comes to 0, 1, 0: X goes to Y.
    const Matrix turn = {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w,     2 * x * z - 2 * y * w,     0,
                         2 * x * y - 2 * z * w,     1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w,     0,
                         2 * x * z + 2 * y * w,     2 * y * z - 2 * x * w,     1 - 2 * x * x - 2 * y * y, 0,
                         0,                         0,                         0,                         1};
    Matrix scale = Identity();
    for (std::size_t k = 0; k < 3; ++k) scale[5 * k] = s[k];
    Matrix move = Identity();
    for (std::size_t k = 0; k < 3; ++k) move[12 + k] = t[k];
    return Multiply(move, Multiply(turn, scale));
}

}  // namespace

ReadBack FromBinary(const std::string& bytes) {
    ReadBack back;
    // The 12 bytes of the header and the 8 that open the JSON chunk must be there before a word is
    // read. ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // and an empty result returned.
    if (bytes.size() < 20) {
        ADD_FAILURE() << "a .glb of " << bytes.size() << " bytes";
        return back;
    }
    EXPECT_EQ(bytes.compare(0, 4, "glTF"), 0);
    EXPECT_EQ(WordAt(bytes, 4), 2u);
    EXPECT_EQ(WordAt(bytes, 8), bytes.size());
    const std::uint32_t jsonLength = WordAt(bytes, 12);
    EXPECT_EQ(WordAt(bytes, 16), 0x4E4F534Au);
    EXPECT_EQ(jsonLength % 4, 0u);
    back.json = nlohmann::json::parse(bytes.substr(20, jsonLength));
    const std::size_t bin = 20 + jsonLength;
    if (bin < bytes.size()) {
        const std::uint32_t binLength = WordAt(bytes, bin);
        EXPECT_EQ(WordAt(bytes, bin + 4), 0x004E4942u);
        EXPECT_EQ(binLength % 4, 0u);
        EXPECT_EQ(bin + 8 + binLength, bytes.size());
        // The chunk is padded to a multiple of 4, so the buffer's own byteLength decides how much
        // of it is data: 10 bytes lie in a chunk of 12.
        back.data = bytes.substr(bin + 8, back.json["buffers"][0]["byteLength"].get<std::size_t>());
    }
    return back;
}

ReadBack FromEmbedded(const std::string& text) {
    ReadBack back;
    back.json = nlohmann::json::parse(text);
    if (back.json.contains("buffers")) {
        const std::string uri = back.json["buffers"][0]["uri"];
        const std::string prefix = "data:application/octet-stream;base64,";
        EXPECT_EQ(uri.compare(0, prefix.size(), prefix), 0);
        back.data = DecodeBase64(uri.substr(prefix.size()));
        EXPECT_EQ(back.data.size(), back.json["buffers"][0]["byteLength"].get<std::size_t>());
    }
    return back;
}

ReadBack WriteAndRead(const scene::Scene& scene, gltf::Container container, const gltf::WriteOptions& options) {
    const gltf::GltfBytes written = gltf::WriteGltfBytes(scene, container, options);
    EXPECT_TRUE(written) << written.error.Text();
    return container == gltf::Container::Binary ? FromBinary(written.bytes) : FromEmbedded(written.bytes);
}

std::string DecodeBase64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        const std::size_t value = alphabet.find(c);
        EXPECT_NE(value, std::string::npos) << "not base64: " << c;
        // Bits already written out are shifted away at the top, and at most 6 wait between
        // characters. In TWFu the first two values, 19 and 22, make 1238; shifted right by 4 that
        // is 77, the letter M.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFFu);
        }
    }
    return out;
}

std::vector<float> ReadBack::Floats(std::size_t accessor) const {
    const auto& a = json["accessors"][accessor];
    const auto& view = json["bufferViews"][a["bufferView"].get<std::size_t>()];
    const std::size_t offset = view.value("byteOffset", std::size_t{0}) + a.value("byteOffset", std::size_t{0});
    const std::size_t components = a["type"] == "VEC2" ? 2 : 3;
    // Without a byteStride the elements are packed, 12 bytes apart for three floats; with one of
    // 24, element 2 begins at offset + 48.
    const std::size_t stride = view.value("byteStride", components * sizeof(float));
    const std::size_t count = a["count"].get<std::size_t>();
    std::vector<float> values(components * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&values[components * i], data.data() + offset + i * stride, components * sizeof(float));
    }
    return values;
}

std::vector<std::uint32_t> ReadBack::Indices(std::size_t accessor) const {
    const auto& a = json["accessors"][accessor];
    EXPECT_EQ(a["componentType"], 5125);
    const auto& view = json["bufferViews"][a["bufferView"].get<std::size_t>()];
    const std::size_t offset = view.value("byteOffset", std::size_t{0}) + a.value("byteOffset", std::size_t{0});
    std::vector<std::uint32_t> values(a["count"].get<std::size_t>());
    std::memcpy(values.data(), data.data() + offset, values.size() * sizeof(std::uint32_t));
    return values;
}

int ReadBack::NodeNamed(const std::string& name) const {
    const auto& nodes = json["nodes"];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The first node of that name wins, and -1 means that there is none.
        if (nodes[i].value("name", std::string()) == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> ReadBack::ChildNames(std::size_t node) const {
    std::vector<std::string> names;
    for (std::size_t child : json["nodes"][node].value("children", std::vector<std::size_t>())) {
        names.push_back(json["nodes"][child].value("name", std::string()));
    }
    return names;
}

std::vector<Vec3> ReadBack::WorldPositions(std::size_t node) const {
    const auto& nodes = json["nodes"];
    // glTF nodes list their children, not their parent, so the way up is worked out first. A -1
    // marks a node without a parent and ends the walk below, which puts each parent's matrix to
    // the left of what it has so far.
    std::vector<int> parent(nodes.size(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t child : nodes[i].value("children", std::vector<std::size_t>())) {
            parent[child] = static_cast<int>(i);
        }
    }
    Matrix world = Identity();
    for (int i = static_cast<int>(node); i >= 0; i = parent[static_cast<std::size_t>(i)]) {
        world = Multiply(LocalMatrix(nodes[static_cast<std::size_t>(i)]), world);
    }
    std::vector<Vec3> positions;
    // The node must have a mesh. Vertices come in stored order, primitive after primitive, without
    // regard to the indices.
    for (const auto& primitive : json["meshes"][nodes[node]["mesh"].get<std::size_t>()]["primitives"]) {
        const std::vector<float> floats = Floats(primitive["attributes"]["POSITION"]);
        for (std::size_t i = 0; i < floats.size(); i += 3) {
            positions.push_back(Apply(world, {floats[i], floats[i + 1], floats[i + 2]}));
        }
    }
    return positions;
}

std::vector<Vec3> ReadBack::AllWorldPositions() const {
    std::vector<Vec3> positions;
    for (std::size_t i = 0; i < json["nodes"].size(); ++i) {
        if (!json["nodes"][i].contains("mesh")) continue;
        const std::vector<Vec3> more = WorldPositions(i);
        positions.insert(positions.end(), more.begin(), more.end());
    }
    return positions;
}

std::vector<Vec3> DrawingWorldPositions(const scene::Node& node) {
    const scene::Node* at = &node.OwnerScene().Root();
    scene::Transform world;
    const auto apply = [&] {
        if (at->Detail() && at->Detail()->transform) world = world.Then(*at->Detail()->transform);
    };
    apply();
    // The path is worked out once, from the root, before the loop moves down a level at each step.
    // Each child's transform joins on the right, so it acts on a point before those above it.
    for (std::size_t position : scene::PositionsOf(*at, &node)) {
        at = &at->Child(position);
        apply();
    }
    std::vector<Vec3> positions;
    const auto& p = node.Detail()->mesh->positions;
    // Adding 2 to i, rather than taking it from the size, lets an empty list end at once; an
    // incomplete last triple is left out.
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) positions.push_back(world.Apply({p[i], p[i + 1], p[i + 2]}));
    return positions;
}

std::vector<Vec3> ShownWorldPositions(const scene::Scene& scene) {
    const std::vector<bool> placed = scene::PlacedNodes(scene);
    std::vector<Vec3> positions;
    std::vector<std::pair<const scene::Node*, scene::Transform>> stack{{&scene.Root(), {}}};
    while (!stack.empty()) {
        // This must be a copy, not a reference, as pop_back destroys the entry.
        const auto [node, above] = stack.back();
        stack.pop_back();
        const scene::NodeDetail* detail = node->Detail();
        const scene::Transform world = detail && detail->transform ? above.Then(*detail->transform) : above;
        for (const scene::Node* child : node->Children()) {
            // Nodes marked as placed are not followed from their parent; they are reached through
            // the node that places their block.
            if (!placed[child->Index()]) stack.emplace_back(child, world);
        }
        if (detail && detail->placesBlock) {
            // The block's children take the transform of the placing node; the block node's own
            // transform is not applied. A block placed twice gives its vertices twice. The walk
            // ends only if no block places itself, directly or through others.
            for (const scene::Node* child : detail->placesBlock->Children()) stack.emplace_back(child, world);
        }
        // This comes after the children are on the stack, so a node that is not drawn itself still
        // passes its transform on to them.
        if (!node->HasObject() || !node->IsRenderable() || !detail || !detail->mesh) continue;
        const auto& p = detail->mesh->positions;
        for (std::size_t i = 0; i + 2 < p.size(); i += 3) positions.push_back(world.Apply({p[i], p[i + 1], p[i + 2]}));
    }
    return positions;
}

}  // namespace gltf_samples
