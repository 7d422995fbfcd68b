#include "dxf/Drawing.h"

namespace dxf {

Drawing::Drawing() { LayerIndex("0"); }

std::string Drawing::NameKey(std::string_view raw) const { return CapitalName(DecodeText(raw, encoding)); }

std::uint32_t Drawing::LayerIndex(std::string_view raw) {
    if (raw == rawKey_ && !layerOfRaw_.empty()) return rawLayer_;
    const auto spelled = layerOfRaw_.find(raw);
    if (spelled != layerOfRaw_.end()) {
        rawKey_ = spelled->first;
        return rawLayer_ = spelled->second;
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
    rawKey_ = spellings_.emplace_back(raw);
    layerOfRaw_.emplace(rawKey_, index);
    return rawLayer_ = index;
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
    const auto found = blockIndex_.find(NameKey(raw));
    return found == blockIndex_.end() ? nullptr : &blocks_[found->second];
}

}  // namespace dxf
