#pragma once
// What the sections before the entities define: layers and blocks, looked up by name as
// the drawing spells it; names compare without regard to case.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf/Entity.h"
#include "dxf/Skipped.h"
#include "dxf/TextDecoding.h"

namespace dxf {

struct Layer {
    std::string name;  // UTF-8
    int colour = 7;    // 1 to 255
    std::optional<PackedColor> trueColor;
    bool off = false;
    bool frozen = false;
};

struct Block {
    std::size_t index = 0;  // in the order of definition
    std::string name;       // UTF-8
    Vec3 base;
    bool externalReference = false;
    std::vector<Entity> entities;
    // What the block holds that is not geometry; counted again for each insert.
    SkippedCounts skipped;
};

class Drawing {
public:
    Drawing();
    // Its lookups hold views of its own strings.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    TextEncoding encoding = TextEncoding::OfCodePage("ANSI_1252");

    // The layer of that name, made with the defaults when the drawing did not define it.
    std::uint32_t LayerIndex(std::string_view raw);
    Layer& LayerAt(std::uint32_t index) { return layers_[index]; }
    const Layer& LayerAt(std::uint32_t index) const { return layers_[index]; }
    std::size_t LayerCount() const { return layers_.size(); }
    static constexpr std::uint32_t kLayerZero = 0;

    // A new block, or none when one of that name exists already.
    Block* AddBlock(std::string_view raw);
    const Block* FindBlock(std::string_view raw) const;
    std::size_t BlockCount() const { return blocks_.size(); }

private:
    // "Walls" and "WALLS" name the same layer or block.
    std::string NameKey(std::string_view raw) const;

    std::vector<Layer> layers_;
    std::unordered_map<std::string, std::uint32_t> layerIndex_;
    // Layers as entities spell them, met before: the name's key costs an allocation or
    // two, and a drawing's entities name the few layers it has again and again. Looked
    // up by the group's own text, the keys are views of the spellings kept below.
    std::unordered_map<std::string_view, std::uint32_t> layerOfRaw_;
    std::deque<std::string> spellings_;  // strings keep their addresses
    // Spellings met lately, in slots by a few of their bytes: a drawing's entities go
    // back and forth between a few layers, and a hash of the whole text costs more.
    struct RecentLayer {
        std::string_view spelling;  // none in a slot not used yet
        std::uint32_t layer = 0;
    };
    static constexpr std::size_t kRecentSlots = 64;
    std::array<RecentLayer, kRecentSlots> recent_{};
    std::deque<Block> blocks_;  // blocks keep their addresses
    std::unordered_map<std::string, std::size_t> blockIndex_;
    // Blocks found before, by the spelling of the inserts that named them: a drawing
    // may insert one block a million times. Only found blocks: one not defined yet may
    // come later. A cache of lookups, hence kept by the const lookup.
    mutable std::unordered_map<std::string_view, const Block*> blockOfRaw_;
    mutable std::deque<std::string> blockSpellings_;
    mutable std::string_view lastBlockRaw_;
    mutable const Block* lastBlock_ = nullptr;
};

}  // namespace dxf
