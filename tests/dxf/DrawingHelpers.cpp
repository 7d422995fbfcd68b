/*
 * Builds DXF input for the tests and turns the scenes read from it into something they can
 * compare. ASCII text comes from short group strings, from drawing files or from a generator, and
 * the binary form is derived from that text pair by pair, each value encoded by the type of its
 * code. On the scene side, one walk resolves a path to a node with its accumulated transform and
 * another prints the tree as text. Only the generator keeps state between calls.
 */
#include "tests/dxf/DrawingHelpers.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "dxf/GroupCodes.h"

namespace dxftest {
namespace {

// Shifting the bits out makes the result independent of the host's byte order. A negative value is
// sign-extended to 64 bits first and then cut to its own size, so -2 as a 16-bit integer gives FE
// FF.
template <typename Integer>
void AppendLittleEndian(std::string& out, Integer value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Integer); ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string WithoutCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void AppendValue(std::string& out, int code, const std::string& value) {
    switch (dxf::TypeOfCode(code)) {
        case dxf::ValueType::Double: {
            const double number = std::stod(value);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            AppendLittleEndian(out, bits);
            break;
        }
        case dxf::ValueType::Boolean: out += static_cast<char>(std::stoi(value)); break;
        case dxf::ValueType::Int16: AppendLittleEndian(out, static_cast<std::int16_t>(std::stoi(value))); break;
        case dxf::ValueType::Int32: AppendLittleEndian(out, static_cast<std::int32_t>(std::stol(value))); break;
        case dxf::ValueType::Int64: AppendLittleEndian(out, static_cast<std::int64_t>(std::stoll(value))); break;
        // Hex digits become a count byte and then the raw bytes: "0A1F" gives 02 0A 1F. With a
        // single count byte, a chunk can hold at most 255 bytes, which is 510 digits.
        case dxf::ValueType::BinaryChunk:
            out += static_cast<char>(value.size() / 2);
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                out += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
            break;
        // Text has no length in front, so the terminating zero is what ends it, even when it is
        // empty.
        default:
            out += value;
            out += '\0';
            break;
    }
}

// Numbers print with the stream's default precision of six significant digits.
void AppendMatrix(std::ostream& out, const scene::Transform& transform) {
    for (const double v : transform.m) out << ' ' << v;
}

}  // namespace

std::string Groups(std::initializer_list<std::string_view> groups) {
    std::string text;
    for (const std::string_view group : groups) {
        // Only the first space separates, so a value may contain spaces itself. A group without a
        // space gets an empty value line, which keeps the two lines per group.
        const std::size_t space = group.find(' ');
        text.append(group.substr(0, space)).append("\n");
        if (space != std::string_view::npos) text.append(group.substr(space + 1));
        text.append("\n");
    }
    return text;
}

std::string DrawingPath(const std::string& name) { return std::string(CHROMABIND_DXF_DRAWINGS) + "/" + name; }

std::string DrawingBytes(const std::string& name) {
    // Binary mode keeps the line ends as they are on disk. A file that can't be opened gives an
    // empty string.
    std::ifstream in(DrawingPath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ToBinary(std::string_view ascii, bool wideCodes) {
    // The length is given because the signature ends in a zero byte, which a plain C string would
    // lose: 18 + 2 + 1 + 1 = 22.
    std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    std::istringstream in{std::string(ascii)};
    std::string codeLine;
    std::string value;
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        // stoi skips the padding before a code and stops at a carriage return after it; the value
        // line needs WithoutCr instead.
        const int code = std::stoi(codeLine);
        if (code == 999) continue;  // binary drawings hold no comments
        if (wideCodes) {
            AppendLittleEndian(out, static_cast<std::uint16_t>(code));
        } else if (code < 255) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(255);
            AppendLittleEndian(out, static_cast<std::uint16_t>(code));
        }
        AppendValue(out, code, WithoutCr(value));
    }
    return out;
}

// The groups must end with a newline, or the 0 of the next entity would run on into their last
// value.
GeneratedDrawing::GeneratedDrawing(std::string type, std::string groups, std::uint64_t count)
    : head_("0\nSECTION\n2\nENTITIES\n"),
      entity_("0\n" + type + "\n" + groups),
      tail_("0\nENDSEC\n0\nEOF\n"),
      count_(count) {}

// Resumes at the saved piece and offset, so a call may stop anywhere. With a buffer of 8, the 21
// bytes of the head take two full calls, and the third gives its last 5 bytes and the first 3
// after it. Zero for a nonempty buffer means the end.
std::size_t GeneratedDrawing::Read(char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size && piece_ < 3) {
        const std::string& piece = piece_ == 0 ? head_ : piece_ == 1 ? entity_ : tail_;
        // Tested before copying, so a count of zero goes straight from head to tail.
        if (piece_ == 1 && emitted_ == count_) {
            ++piece_;
            continue;
        }
        const std::size_t take = std::min(size - filled, piece.size() - at_);
        std::memcpy(buffer + filled, piece.data() + at_, take);
        filled += take;
        at_ += take;
        // A piece is left unfinished only when the buffer is full, so this also ends the loop.
        if (at_ < piece.size()) continue;
        at_ = 0;
        if (piece_ == 1) {
            ++emitted_;
        } else {
            ++piece_;
        }
    }
    bytesRead_ += filled;
    return filled;
}

// An empty path gives the root, and a name that isn't found gives a null node. The node belongs to
// the scene, which must outlive the result.
Found FindPath(const scene::Scene& scene, std::string_view path) {
    Found found{&scene.Root(), {}};
    while (!path.empty() && found.node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // A node placing a block shows the definition's children as its own.
        const auto named = [&](const scene::NodeList& children) -> const scene::Node* {
            const auto child = std::find_if(children.begin(), children.end(),
                                            [&](const scene::Node* node) { return node->Name() == name; });
            return child == children.end() ? nullptr : *child;
        };
        const scene::NodeDetail* detail = found.node->Detail();
        const scene::Node* child = named(found.node->Children());
        // The node's own children win over those of the placed block. The definition is stepped
        // over, so its name is not part of the path.
        if (child == nullptr && detail != nullptr && detail->placesBlock) child = named(detail->placesBlock->Children());
        found.node = child;
        if (found.node != nullptr && found.node->Detail() != nullptr && found.node->Detail()->transform)
            found.world = found.world.Then(*found.node->Detail()->transform);
    }
    return found;
}

std::string Outline(const scene::Scene& scene) {
    std::ostringstream out;
    std::vector<std::pair<const scene::Node*, int>> stack{{&scene.Root(), 0}};
    while (!stack.empty()) {
        // Copied out, because pop_back destroys the element.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        out << std::string(depth, ' ') << node->Name() << " object " << node->HasObject() << " wire "
            << node->Wire() << " renders " << node->IsRenderable();
        if (const scene::NodeDetail* detail = node->Detail()) {
            if (detail->origin)
                out << " aci " << int{detail->origin->aci} << " layer " << detail->origin->Layer() << " handle "
                    << detail->origin->Handle() << " true " << detail->origin->trueColor.value_or(0xFFFFFFFF);
            if (detail->transform) AppendMatrix(out << " transform", *detail->transform);
            if (detail->mesh) {
                out << " positions";
                for (const double v : detail->mesh->positions) out << ' ' << v;
                out << " faces";
                for (const std::uint32_t v : detail->mesh->faceSizes) out << ' ' << v;
                out << " indices";
                for (const std::uint32_t v : detail->mesh->faceIndices) out << ' ' << v;
            }
        }
        out << '\n';
        const auto& children = node->Children();
        // Pushed in reverse so that the first child is popped first: lines come out parent before
        // children, siblings in scene order.
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back({*child, depth + 1});
    }
    return out.str();
}

}  // namespace dxftest
