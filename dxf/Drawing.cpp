/*
 * Registers layers and blocks under decoded, capitalised names and finds them again by raw
 * spelling. Lookups try recent spellings first, then all spellings met, and build the name key
 * last; a hit there feeds the quicker stages. Keys depend on the encoding, so it has to be set
 * before the drawing's names are looked up.
 */
#include "dxf/Drawing.h"

namespace dxf {

// Made first, so that layer "0" has the index kLayerZero.
Drawing::Drawing() { LayerIndex("0"); }

std::string Drawing::NameKey(std::string_view raw) const { return CapitalName(DecodeText(raw, encoding)); }

std::uint32_t Drawing::LayerIndex(std::string_view raw) {
    std::size_t slot = raw.size();
    if (!raw.empty()) {
        const auto byte = [raw](std::size_t at) { return std::size_t{static_cast<unsigned char>(raw[at])}; };
        // "WALLS" gives 5 + 3 * 87 + 7 * 76 + 31 * 83 = 3371, slot 43. A collision only replaces
        // the slot's entry.
        slot += 3 * byte(0) + 7 * byte(raw.size() / 2) + 31 * byte(raw.size() - 1);
    }
    RecentLayer& recent = recent_[slot % kRecentSlots];
    // An unused slot's spelling equals an empty name, so only its null data tells the two apart.
    if (recent.spelling.data() != nullptr && recent.spelling == raw) return recent.layer;
    const auto spelled = layerOfRaw_.find(raw);
    if (spelled != layerOfRaw_.end()) {
        recent = {spelled->first, spelled->second};
        return spelled->second;
    }
    std::string key = NameKey(raw);
    const auto found = layerIndex_.find(key);
    std::uint32_t index = 0;
    if (found != layerIndex_.end()) {
        index = found->second;
    } else {
        index = static_cast<std::uint32_t>(layers_.size());
        Layer layer;
        layer.name = DecodeText(raw, encoding);
        layers_.push_back(std::move(layer));
        layerIndex_.emplace(std::move(key), index);
    }
    // The views kept in the map and the slot must outlive raw, hence the copy first.
    const std::string_view kept = spellings_.emplace_back(raw);
    layerOfRaw_.emplace(kept, index);
    recent = {kept, index};
    return index;
}

Block* Drawing::AddBlock(std::string_view raw) {
    std::string key = NameKey(raw);
    if (blockIndex_.count(key) != 0) return nullptr;
    blockIndex_.emplace(std::move(key), blocks_.size());
    blocks_.emplace_back();
    blocks_.back().index = blocks_.size() - 1;
    blocks_.back().name = DecodeText(raw, encoding);
    return &blocks_.back();
}

const Block* Drawing::FindBlock(std::string_view raw) const {
    // Before the first hit lastBlockRaw_ is empty and would match an empty name without the null
    // test.
    if (lastBlock_ != nullptr && raw == lastBlockRaw_) return lastBlock_;
    if (const auto spelled = blockOfRaw_.find(raw); spelled != blockOfRaw_.end()) {
        lastBlockRaw_ = spelled->first;
        return lastBlock_ = spelled->second;
    }
    const auto found = blockIndex_.find(NameKey(raw));
    if (found == blockIndex_.end()) return nullptr;
    lastBlockRaw_ = blockSpellings_.emplace_back(raw);
    lastBlock_ = &blocks_[found->second];
    blockOfRaw_.emplace(lastBlockRaw_, lastBlock_);
    return lastBlock_;
}

}  // namespace dxf
