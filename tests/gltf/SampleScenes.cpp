/*
 * Builds test scenes in memory, and a small PNG on disk for the one scene whose materials carry a
 * texture. The builders hang nodes under a new scene's root with helpers that hand back the node
 * they were given, so calls nest and a finished node can be the parent of the next. Samples()
 * pairs a name with each builder without running it; a caller runs the builder and owns the scene
 * that comes back. The image is shared by the whole process: the first request writes it, later
 * ones get the same path, and it goes when the process exits normally.
 */
#include "SampleScenes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/TestImages.h"

namespace gltf_samples {

// Flattens the faces into one list of corner indices and one list of corner counts: {{0, 1, 2},
// {1, 3}} becomes indices 0 1 2 1 3 and sizes 3 2. Nothing is checked or dropped, so that scenes
// can hand degenerate faces to the writer.
scene::MeshData MeshOf(const std::vector<double>& positions, const Faces& faces) {
    scene::MeshData mesh;
    mesh.positions = positions;
    for (const auto& face : faces) {
        mesh.faceIndices.insert(mesh.faceIndices.end(), face.begin(), face.end());
        mesh.faceSizes.push_back(static_cast<std::uint32_t>(face.size()));
    }
    return mesh;
}

// The mesh goes to the scene that owns the node, and the node's detail keeps what AddMesh returns.
// Each call adds its mesh anew, even when two nodes have the same square.
scene::Node& WithMesh(scene::Node& node, const scene::MeshData& mesh) {
    node.WithGeometry().EditDetail().mesh = node.OwnerScene().AddMesh(mesh);
    return node;
}

// Replaces the node's transform as a whole; a second call would not add to the first. Combine
// transforms with Then before passing them in.
scene::Node& WithTransform(scene::Node& node, const scene::Transform& transform) {
    node.EditDetail().transform = transform;
    return node;
}

scene::Transform Translation(double x, double y, double z) {
    return scene::Transform::Translation(x, y, z);
}
scene::Transform Scale(double x, double y, double z) { return scene::Transform::Scaling(x, y, z); }
scene::Transform Turn(double degrees) { return scene::Transform::RotationZ(degrees); }

scene::MeshData Square() { return MeshOf({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{0, 1, 2, 3}}); }

// No node gets a transform here, so the shapes lie over each other near the origin and a test can
// compare positions with the numbers below directly.
std::unique_ptr<scene::Scene> FacesScene() {
    auto scene = std::make_unique<scene::Scene>();
    scene::Node& root = scene->Root();
    WithMesh(root.AddChild("Triangle").WithWire(255, 0, 0),
             MeshOf({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}}));
    WithMesh(root.AddChild("Quad").WithWire(255, 0, 0), Square());
    // A box: six quads standing in every direction.
    WithMesh(root.AddChild("Box").WithWire(0, 255, 0),
             MeshOf({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                    {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}));
    WithMesh(root.AddChild("Pentagon").WithWire(0, 0, 255),
             MeshOf({0, 0, 0, 2, 0, 0, 3, 1, 0, 1, 2, 0, -1, 1, 0}, {{0, 1, 2, 3, 4}}));
    // An L in a slanted plane, and an arrow-head quad: neither fans out from corner 0.
    WithMesh(root.AddChild("L shape").WithWire(0, 0, 255),
             MeshOf({0, 0, 0, 2, 0, 0, 2, 1, 1, 1, 1, 1, 1, 2, 2, 0, 2, 2}, {{0, 1, 2, 3, 4, 5}}));
    // The inward corner (1, 1) comes second in the face. The triangle of the first three corners,
    // (1, 2), (1, 1), (0, 0), therefore turns the opposite way to the face itself.
    WithMesh(root.AddChild("Arrow head").WithWire(0, 0, 255),
             MeshOf({0, 0, 0, 1, 2, 0, 2, 0, 0, 1, 1, 0}, {{1, 3, 0, 2}}));
    // Good faces among a line, a repeated corner, a two-corner face and a point.
    WithMesh(root.AddChild("Some degenerate").WithWire(255, 255, 0),
             MeshOf({0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0},
                    {{0, 1, 2}, {0, 1, 3}, {0, 0, 3}, {1, 3}, {2, 2, 2, 2}, {0, 2, 3}}));
    // The first face's corners all lie on the line x = y = z and the second repeats a corner, so
    // the node has a mesh but no face with an area.
    WithMesh(root.AddChild("All degenerate").WithWire(255, 255, 0),
             MeshOf({0, 0, 0, 1, 1, 1, 2, 2, 2}, {{0, 1, 2}, {1, 1, 2}}));
    // Collinear corners along the sides of a square.
    WithMesh(root.AddChild("Square with midpoints").WithWire(0, 255, 255),
             MeshOf({0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 2, 0, 1, 2, 0, 0, 2, 0}, {{0, 1, 2, 3, 4, 5}}));
    return scene;
}

std::unique_ptr<scene::Scene> HierarchyScene() {
    auto scene = std::make_unique<scene::Scene>();
    scene::Node& root = scene->Root();
    scene::Node& group = WithTransform(root.AddChild("Group"), Translation(10, 20, 30));
    // The scale is the same on all axes, so it makes no difference whether it comes before or
    // after the turn, and the two together bring in no shear.
    scene::Node& turned = WithTransform(WithMesh(group.AddChild("Turned").WithWire(200, 100, 0), Square()),
                                        Turn(30).Then(Scale(2, 2, 2)));
    // One negative factor gives the transform a negative determinant: the square's corners,
    // counterclockwise seen from above, run clockwise once placed.
    WithTransform(WithMesh(turned.AddChild("Mirrored").WithWire(200, 100, 0), Square()), Scale(-1, 1, 1));
    // Only one off-diagonal entry changes, so the corner (1, 1, 0) goes to (1.5, 1, 0). A shear
    // cannot be split into translation, rotation and scale, which a glTF node's matrix has to
    // allow.
    scene::Transform shear;
    shear.m[4] = 0.5;  // x += 0.5 y
    scene::Node& sheared =
        WithTransform(WithMesh(group.AddChild("Sheared").WithWire(0, 100, 200), Square()), shear);
    // The parent's shear acts on this offset too: the child's origin goes to (0, 1, 0), then to
    // (0.5, 1, 0), and the group takes it to (10.5, 21, 30).
    WithTransform(WithMesh(sheared.AddChild("Below sheared").WithWire(0, 100, 200), Square()),
                  Translation(0, 1, 0));
    root.AddChild("Camera").WithObject(CAMERA_CLASS_ID);
    scene::Node& deep = root.AddChild("Deep");
    scene::Node* level = &deep;
    // A pointer, because a reference could not move on to the next node. Each turn hangs an
    // unnamed child under the last and steps down to it, so the square at the bottom ends up at z
    // = 20 below twenty nodes that have only a transform.
    for (int i = 0; i < 20; ++i) level = &WithTransform(level->AddChild(), Translation(0, 0, 1));
    WithMesh(level->AddChild("At the bottom").WithWire(50, 50, 50), Square());
    return scene;
}

std::unique_ptr<scene::Scene> MaterialsScene() {
    auto scene = std::make_unique<scene::Scene>();
    scene::Material& brick = scene->AddMaterial("Brick");
    brick.SetLook({scene::Rgb(178, 34, 34), 0.0, 0.9});
    scene::Material& steel = scene->AddMaterial("Stahl gebürstet");
    steel.SetLook({scene::Rgb(200, 200, 210), 1.5, std::nullopt});  // metallic past 1
    // No look is set on this one, although a node uses it; the next material is used by no node.
    scene::Material& glass = scene->AddMaterial("ガラス ✓");
    scene->AddMaterial("Unused");
    scene::Node& root = scene->Root();
    // The two brick walls differ in wire colour, and the first shares its red with Red A and Red B
    // below, which have no material. Grouping by material and grouping by colour thus give
    // different results.
    WithMesh(root.AddChild("Wand Süd").WithMaterial(&brick).WithWire(255, 0, 0), Square());
    WithMesh(root.AddChild("Wand Nord").WithMaterial(&brick).WithWire(0, 255, 0), Square());
    WithMesh(root.AddChild("Geländer").WithMaterial(&steel), Square());
    WithMesh(root.AddChild("窓").WithMaterial(&glass), Square());
    WithMesh(root.AddChild("Red A").WithWire(255, 0, 0), Square());
    WithMesh(root.AddChild("Red B").WithWire(255, 0, 0), Square());
    WithMesh(root.AddChild("Grey").WithWire(128, 128, 128), Square());
    return scene;
}

std::unique_ptr<scene::Scene> NonRenderableScene() {
    auto scene = std::make_unique<scene::Scene>();
    scene::Node& root = scene->Root();
    WithMesh(root.AddChild("Hidden").WithRenderable(false), Square());
    // The holder's own square is not shown, but its offset still counts: the child's square spans
    // x = 5 to 6, and would slide back to 0 if the holder were dropped along with its transform.
    scene::Node& hiddenGroup = WithTransform(
        WithMesh(root.AddChild("Hidden holder").WithRenderable(false), Square()), Translation(5, 0, 0));
    WithMesh(hiddenGroup.AddChild("Shown").WithWire(10, 20, 30), Square());
    // Nothing in this branch renders, so unlike the holder above it has no shown node to be kept
    // for.
    scene::Node& allHidden = root.AddChild("All hidden").WithRenderable(false);
    WithMesh(allHidden.AddChild("Hidden too").WithRenderable(false), Square());
    WithMesh(root.AddChild("Visible").WithWire(10, 20, 30), Square());
    return scene;
}

std::unique_ptr<scene::Scene> DrawingScene() {
    auto scene = std::make_unique<scene::Scene>();
    scene::Node& layer = scene->Root().AddChild("A-WALL");
    scene::Node& wall = WithMesh(layer.AddChild("3DFACE 2F").WithWire(255, 0, 0), Square());
    // The origin's colour differs slightly from the wire colour, so a test can tell which of the
    // two a value came from.
    wall.EditDetail().origin = scene->Origin(1, "A-WALL", "2F", scene::Rgb(250, 10, 10));
    // The insert has no mesh of its own, only a place and an origin. Its origin names another
    // layer than the A-WALL node it hangs under.
    scene::Node& insert = WithTransform(layer.AddChild("Fenster"), Translation(3, 0, 0));
    insert.EditDetail().origin = scene->Origin(7, "Fenster-Ebene", "A0");
    scene::Node& pane = WithMesh(insert.AddChild("Pane").WithWire(0, 255, 255), Square());
    pane.EditDetail().origin = scene->Origin(4, "Fenster-Ebene", "A1");
    return scene;
}

std::unique_ptr<scene::Scene> LooksScene() {
    auto scene = std::make_unique<scene::Scene>();
    const std::string png = SampleImageFile();
    scene::MaterialLook glass;
    glass.color = scene::Rgb(159, 199, 218);
    glass.opacity = 0.3;
    scene::MaterialLook brick;
    brick.texture = scene::MaterialTexture{"brick.png", png};
    brick.size = std::array<double, 2>{0.5, 0.25};
    // Copied after texture and size are set, so both materials name one image and differ only in
    // being double-sided or not.
    scene::MaterialLook paving = brick;
    paving.doubleSided = false;
    scene::MaterialLook lamp;
    lamp.emissive = scene::Rgb(255, 240, 192);
    scene::Node& root = scene->Root();
    const std::pair<const char*, const scene::MaterialLook*> looks[] = {
        {"Glass", &glass}, {"Brick", &brick}, {"Paving", &paving}, {"Lamp", &lamp}};
    // The squares are one unit wide and start at x = 0, 2, 4 and 6, which leaves a gap of one unit
    // between neighbours.
    double x = 0;
    for (const auto& [name, look] : looks) {
        scene::Material& material = scene->AddMaterial(name);
        material.SetLook(*look);
        WithTransform(WithMesh(root.AddChild(name).WithMaterial(&material), Square()), Translation(x, 0, 0));
        x += 2;
    }
    return scene;
}

namespace {

// A file of this process's own: test processes run side by side, and one writing a
// shared file would let another read it half written. Removed when the process ends.
class SampleImage {
public:
    // Binary mode keeps the PNG's bytes as they are. The stream is a temporary, closed at the end
    // of this statement, so the file is complete before anyone can ask for its path.
    SampleImage()
        : path_((std::filesystem::temp_directory_path() /
                 ("chromabind-sample-" + std::to_string(std::random_device{}()) + ".png"))
                    .string()) {
        std::ofstream(path_, std::ios::binary) << support::kTinyPng;
    }
    // The overload with an error code reports a failed removal there instead of throwing; an
    // exception leaving a destructor would end the process.
    ~SampleImage() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string SampleImageFile() {
    static const SampleImage image;
    return image.Path();
}

// The last entry is a scene to which nothing is added, for a writer that has to cope with only a
// root.
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"faces", FacesScene},
        {"hierarchy", HierarchyScene},
        {"materials", MaterialsScene},
        {"non-renderable", NonRenderableScene},
        {"drawing", DrawingScene},
        {"looks", LooksScene},
        {"empty", [] { return std::make_unique<scene::Scene>(); }},
    };
    return samples;
}

}  // namespace gltf_samples
