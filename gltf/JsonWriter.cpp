#include "gltf/JsonWriter.h"

#include <charconv>

#include "text/JsonText.h"

namespace gltf {
namespace {

constexpr std::size_t kBlock = 1 << 20;

}  // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) text_ += ',';
        filled_.back() = true;
    }
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    text_ += '"';
    text_ += key;
    text_ += "\":";
    afterKey_ = true;
    return *this;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    text_ += bracket;
    filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    text_ += bracket;
    filled_.pop_back();
    MaybeFlush();
}

void JsonWriter::Number(double value) {
    BeforeValue();
    text::AppendJsonNumber(text_, value);
}

// A float as the double it is, since readers compare the bounds of float data as doubles.
void JsonWriter::Number(float value) { Number(static_cast<double>(value)); }

void JsonWriter::Number(std::size_t value) {
    BeforeValue();
    char digits[24];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonWriter::Number(int value) {
    BeforeValue();
    char digits[16];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    text::AppendJsonString(text_, text);
}

void JsonWriter::StreamedString(std::string_view start, const std::function<bool(const ByteSink&)>& body) {
    BeforeValue();
    text_ += '"';
    text_ += start;
    if (Flush() && !body(sink_)) refused_ = true;
    text_ += '"';
}

void JsonWriter::MaybeFlush() {
    if (text_.size() >= kBlock) Flush();
}

bool JsonWriter::Flush() {
    if (!refused_ && !text_.empty() && !sink_(text_.data(), text_.size())) refused_ = true;
    text_.clear();
    return !refused_;
}

}  // namespace gltf
