/*
 * Tests the glTF writer from its parts up to whole files: the choice of container by extension,
 * Base64 encoding, the layout of the binary form, and the spool that holds data in memory or in a
 * scratch file. The file tests take the in-memory writer's output as the reference and require the
 * written file to match it byte for byte. Large scenes built by two helpers push the writer out of
 * memory, and a guard that redirects TMPDIR shows when a scratch file is really needed. Tests of
 * failure also check that the old file and the folder around it are untouched.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/Base64.h"
#include "gltf/GltfFile.h"
#include "gltf/Spool.h"

namespace {

namespace fs = std::filesystem;
using gltf::Container;

TEST(ContainerFor, TheExtensionChoosesInAnyCase) {
    // Only the last extension counts, so "house.glb.json" gives nothing, and a bare "glb" without
    // a dot gives nothing either. ".glb" does count as binary, although std::filesystem's own
    // extension() is empty for such a name.
    const std::pair<const char*, std::optional<Container>> cases[] = {
        {"house.glb", Container::Binary},     {"out/House.GLB", Container::Binary},
        {"house.gltf", Container::Embedded},  {"house.glTF", Container::Embedded},
        {"house.json", std::nullopt},         {"glb", std::nullopt},
        {"house.glb.json", std::nullopt},     {"house.gltf2", std::nullopt},
        {".glb", Container::Binary},          {"", std::nullopt},
    };
    for (const auto& [path, container] : cases) EXPECT_EQ(gltf::ContainerFor(path), container) << path;
}

TEST(Base64Writer, GivesTheSameTextHoweverTheDataIsCut) {
    // The last case passes its length because a plain C string would end at the leading zero byte.
    // Its bytes 00 FF 10 split into the six-bit values 0, 15, 60 and 16, hence "AP8Q"; a
    // sign-extended FF would spoil the text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\x10", 3), "AP8Q"},
    };
    for (const auto& [data, text] : cases) {
        // Tries each pair of cuts with first <= second, including those that leave a piece empty.
        // "foob" cut at 1 and 2 arrives as "f", "o", "ob", so the writer has to carry leftover
        // bytes from one Add to the next.
        for (std::size_t first = 0; first <= data.size(); ++first) {
            for (std::size_t second = first; second <= data.size(); ++second) {
                std::string out;
                const gltf::ByteSink sink = [&](const char* bytes, std::size_t size) {
                    out.append(bytes, size);
                    return true;
                };
                gltf::Base64Writer writer(sink);
                ASSERT_TRUE(writer.Add(data.data(), first));
                ASSERT_TRUE(writer.Add(data.data() + first, second - first));
                ASSERT_TRUE(writer.Add(data.data() + second, data.size() - second));
                ASSERT_TRUE(writer.Finish());
                EXPECT_EQ(out, text) << data << " cut at " << first << ", " << second;
            }
        }
    }
    // Larger than one block of text, in uneven pieces.
    std::string data;
    // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats.
    for (int i = 0; i < 200000; ++i) data += static_cast<char>(i * 7);
    std::string out;
    const gltf::ByteSink sink = [&](const char* bytes, std::size_t size) {
        out.append(bytes, size);
        return true;
    };
    gltf::Base64Writer writer(sink);
    for (std::size_t at = 0; at < data.size(); at += 12345) {
        writer.Add(data.data() + at, std::min<std::size_t>(12345, data.size() - at));
    }
    writer.Finish();
    EXPECT_EQ(gltf_samples::DecodeBase64(out), data);
    // Each started group of three bytes takes four characters: 200000 bytes make 66667 groups and
    // so 266668 characters, the last group padded.
    EXPECT_EQ(out.size(), (data.size() + 2) / 3 * 4);
}

TEST(GltfBinary, TheJsonChunkIsPaddedWithSpacesAndTheDataChunkIsLast) {
    const auto scene = gltf_samples::FacesScene();
    const gltf::GltfBytes written = gltf::WriteGltfBytes(*scene, Container::Binary);
    ASSERT_TRUE(written) << written.error.Text();
    const std::string& bytes = written.bytes;
    // The JSON chunk's length is little-endian at byte 12, after the 12-byte file header; its text
    // begins at byte 20, after the length and the chunk type. Only the two low bytes are read, so
    // the sample scene's JSON must stay below 65536 bytes. The casts keep bytes above 127 from
    // turning negative.
    const std::size_t jsonLength = static_cast<unsigned char>(bytes[12]) + 256u * static_cast<unsigned char>(bytes[13]);
    const std::string chunk = bytes.substr(20, jsonLength);
    const std::size_t end = chunk.find_last_of('}');
    EXPECT_EQ(chunk.find_first_not_of(' ', end + 1), std::string::npos);
    // What follows the closing brace is padding to a multiple of four, so it is at most three
    // bytes long.
    EXPECT_LT(chunk.size() - end - 1, 4u);
    const gltf_samples::ReadBack back = gltf_samples::FromBinary(bytes);
    EXPECT_EQ(back.data.size(), back.json["buffers"][0]["byteLength"].get<std::size_t>());
    // In a .glb, a first buffer without a uri is the one held in the binary chunk.
    EXPECT_FALSE(back.json["buffers"][0].contains("uri"));
}

// Gives each test an empty folder of its own, removed afterwards, so that a test can count what a
// write left behind.
class GltfFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A number of its own: other builds and checkouts run the same test at the same time.
        folder = fs::temp_directory_path() /
                 ("gltf_tests_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string, the same as an empty file. On a pipe this returns only once the writing end is
    // closed.
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Counts direct entries only. A result of 1 after a write means that no temporary file was
    // left beside the target.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

TEST_F(GltfFile, HoldsTheBytesOfTheMemoryForm) {
    const auto scene = gltf_samples::MaterialsScene();
    for (Container container : {Container::Binary, Container::Embedded}) {
        // Both containers use the same path, so the second pass also covers writing over an
        // existing file.
        const fs::path path = folder / "scene.out";
        const gltf::GltfWriteResult result = gltf::WriteGltfFile(*scene, path.string(), container);
        ASSERT_TRUE(result) << result.error.Text();
        EXPECT_EQ(ReadAll(path), gltf::WriteGltfBytes(*scene, container).bytes);
        EXPECT_EQ(EntryCount(), 1u);
    }
}

// Squares far enough apart that none shares a vertex, as a node each: their data and
// JSON outgrow the writer's block of memory and pass through scratch files.
void AddSquaresPastTheMemoryBlock(scene::Scene& scene) {
    for (int i = 0; i < 60000; ++i) {
        scene::MeshData square = gltf_samples::Square();
        // Every third value is an x coordinate, so only x moves: square 5 is shifted by 10.
        for (std::size_t k = 0; k < square.positions.size(); k += 3) square.positions[k] += 2 * i;
        gltf_samples::WithMesh(scene.Root().AddChild("Square " + std::to_string(i)).WithWire(255, 0, 0),
                               std::move(square));
    }
}

TEST_F(GltfFile, AScenePastTheMemoryBlockHoldsTheBytesOfTheMemoryForm) {
    scene::Scene scene;
    AddSquaresPastTheMemoryBlock(scene);
    for (gltf::Merge merge : {gltf::Merge::None, gltf::Merge::Layer}) {
        for (Container container : {Container::Binary, Container::Embedded}) {
            const fs::path path = folder / "scene.out";
            const gltf::GltfWriteResult result = gltf::WriteGltfFile(scene, path.string(), container, {merge});
            ASSERT_TRUE(result) << result.error.Text();
            EXPECT_EQ(ReadAll(path), gltf::WriteGltfBytes(scene, container, {merge}).bytes);
            EXPECT_EQ(EntryCount(), 1u);
        }
    }
}

#ifndef _WIN32
// Points TMPDIR at a missing folder for its lifetime: any scratch file fails.
class NoTemporaryFolder {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. The flag tells an unset variable from an empty one.
    explicit NoTemporaryFolder(const fs::path& missing) : had_(std::getenv("TMPDIR") != nullptr) {
        if (had_) kept_ = std::getenv("TMPDIR");
        setenv("TMPDIR", missing.c_str(), 1);
    }
    ~NoTemporaryFolder() {
        if (had_) setenv("TMPDIR", kept_.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    NoTemporaryFolder(const NoTemporaryFolder&) = delete;
    NoTemporaryFolder& operator=(const NoTemporaryFolder&) = delete;

private:
    bool had_;
    std::string kept_;
};

// The temporary folder is where the data waits: when it cannot take it, the error says
// so, and the old file stays as it was.
TEST_F(GltfFile, AScratchFileThatCannotBeMadeFailsTheWriteNamingItsFolder) {
    scene::Scene scene;
    AddSquaresPastTheMemoryBlock(scene);
    const fs::path path = folder / "scene.glb";
    std::ofstream(path, std::ios::binary) << "old";
    const fs::path missing = folder / "no such folder";
    // Must outlive the write below; the fixture's folder was chosen earlier and is not affected.
    const NoTemporaryFolder none(missing);
    const gltf::GltfWriteResult result = gltf::WriteGltfFile(scene, path.string(), Container::Binary);
    EXPECT_EQ(result.error.kind, files::FileErrorKind::Write);
    EXPECT_EQ(result.error.Text(), path.string() + ": cannot keep its data in a scratch file in " + missing.string() +
                                       ": No such file or directory");
    EXPECT_EQ(ReadAll(path), "old");
    // The one entry is the old file: no partial output remains, and the missing folder was not
    // created.
    EXPECT_EQ(EntryCount(), 1u);
}

// A million inserts of a block make a JSON text of hundreds of megabytes and little data:
// 100,000 placements make one past the writer's block of memory.
void AddPlacementsPastTheMemoryBlock(scene::Scene& scene) {
    scene::Node& definition = scene.Root().AddChild("Blocks").WithRenderable(false).AddChild("Tile");
    gltf_samples::WithMesh(definition.AddChild("Face").WithGeometry(), gltf_samples::Square());
    scene::Node& layer = scene.Root().AddChild("Floor");
    for (int i = 0; i < 100000; ++i) {
        scene::Node& tile = layer.AddChild("Tile " + std::to_string(i));
        // Every tile points at the same definition node, whose reference was taken before the
        // other nodes were added. This relies on nodes keeping their address while the tree grows.
        gltf_samples::WithTransform(tile, scene::Transform::Translation(2 * i, 0, 0)).EditDetail().placesBlock =
            &definition;
    }
}

// The .glb's header states the JSON's length, yet the JSON goes straight into the file:
// it needs no scratch file, and the header is right. A pipe cannot be written over, so
// there the JSON waits in a scratch file first and the bytes are the same.
TEST_F(GltfFile, TheJsonGoesStraightIntoTheFileAndThroughAScratchFileIntoAPipe) {
    scene::Scene scene;
    AddPlacementsPastTheMemoryBlock(scene);
    const gltf::GltfBytes memory = gltf::WriteGltfBytes(scene, Container::Binary);
    ASSERT_TRUE(memory) << memory.error.Text();
    // Guards the test's premise: a smaller result could pass without ever leaving memory.
    ASSERT_GT(memory.bytes.size(), std::size_t{5} << 20);
    EXPECT_EQ(gltf_samples::FromBinary(memory.bytes).json["nodes"].size(), 100002u);
    const fs::path missing = folder / "no such folder";
    const fs::path path = folder / "scene.glb";
    {
        // The inner scope restores TMPDIR before the pipe is first written, since that write needs
        // a working scratch folder.
        const NoTemporaryFolder none(missing);
        const gltf::GltfWriteResult result = gltf::WriteGltfFile(scene, path.string(), Container::Binary);
        ASSERT_TRUE(result) << result.error.Text();
    }
    EXPECT_EQ(ReadAll(path), memory.bytes);

    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto throughPipe = [&] {
        std::string read;
        // Opening a pipe blocks until its other end is opened too, so reading needs its own
        // thread. The join must come before the text is used, as the thread fills it by reference.
        std::thread reader([&] { read = ReadAll(pipe); });
        // The writer opens the pipe whatever comes of the write, and its close ends the read.
        const gltf::GltfWriteResult result = gltf::WriteGltfFile(scene, pipe.string(), Container::Binary);
        reader.join();
        return std::make_pair(result.error, read);
    };
    const auto [written, read] = throughPipe();
    // This is the error, not the result, so false means success.
    EXPECT_FALSE(written) << written.Text();
    EXPECT_EQ(read, memory.bytes);
    const NoTemporaryFolder none(missing);
    EXPECT_EQ(throughPipe().first.Text(), pipe.string() + ": cannot keep its data in a scratch file in " +
                                             missing.string() + ": No such file or directory");
}
#endif

// Bytes in any pieces come back as they went in, from memory or from the scratch file,
// wherever a read starts and ends.
TEST(Spool, GivesBackWhatWasAppendedAcrossItsBlocks) {
    std::string bytes;
    // The growing numbers make the text differ from place to place, so a block returned from the
    // wrong offset shows up.
    for (std::size_t i = 0; bytes.size() < (std::size_t{9} << 20); ++i) bytes += std::to_string(i * 7919) + ",";
    for (gltf::Storage storage : {gltf::Storage::Memory, gltf::Storage::Spilled}) {
        gltf::Spool spool(storage);
        // The position advances by the old size before the next is worked out: 1, 4, 13, 40 and so
        // on, never above 100003. The minimum trims the last piece to what is left.
        for (std::size_t at = 0, size = 1; at < bytes.size(); at += size, size = size * 3 % 100003 + 1) {
            spool.Append(bytes.data() + at, std::min(size, bytes.size() - at));
        }
        ASSERT_EQ(spool.Size(), bytes.size());
        // The reads cover the start, a span from five bytes before the 4 MiB mark to five after
        // it, a stretch past 8 MiB, and the very last bytes.
        for (const auto& [offset, size] : std::vector<std::pair<std::size_t, std::size_t>>{
                 {0, 10}, {(std::size_t{4} << 20) - 5, 10}, {(std::size_t{8} << 20) + 3, 1000}, {bytes.size() - 7, 7}}) {
            std::string read(size, '?');
            spool.ReadAt(offset, read.data(), size);
            EXPECT_EQ(read, bytes.substr(offset, size)) << offset;
        }
        std::string out;
        EXPECT_TRUE(spool.WriteTo([&out](const char* data, std::size_t size) {
            out.append(data, size);
            return true;
        }));
        EXPECT_EQ(out, bytes);
        EXPECT_EQ(spool.Failure(), 0);
    }
}

TEST_F(GltfFile, AFailedWriteLeavesTheOldFileAndNamesThePath) {
    const fs::path path = folder / "scene.glb";
    std::ofstream(path, std::ios::binary) << "old";
    scene::Scene bad;
    // A lone continuation byte cannot begin a UTF-8 character, so the scene is refused and the
    // error gives the node's place in the tree, counted from 0.
    bad.Root().AddChild("\x80");
    const gltf::GltfWriteResult refused = gltf::WriteGltfFile(bad, path.string(), Container::Binary);
    EXPECT_EQ(refused.error.kind, files::FileErrorKind::Encoding);
    EXPECT_EQ(refused.error.Text(), path.string() + ": root.children[0].name: not valid UTF-8 text");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntryCount(), 1u);

    const fs::path nowhere = folder / "missing" / "scene.glb";
    const gltf::GltfWriteResult failed = gltf::WriteGltfFile(scene::Scene(), nowhere.string(), Container::Binary);
    EXPECT_EQ(failed.error.kind, files::FileErrorKind::CreateTemporary);
    // The step that fails is creating the temporary file, yet the error names the path the caller
    // asked for.
    EXPECT_EQ(failed.error.file, nowhere.string());
    EXPECT_EQ(failed.error.number, ENOENT);
}

}  // namespace
