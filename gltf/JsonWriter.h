#pragma once
// The one way gltf/ writes JSON: objects and arrays that open and close in one scope,
// commas put in by the writer, the text handed to a sink in large blocks.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gltf/ByteSink.h"

namespace gltf {

class JsonWriter {
public:
    explicit JsonWriter(const ByteSink& sink) : sink_(sink) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // The next value is the member of that name of the open object.
    JsonWriter& Key(std::string_view key);
    void Number(double value);
    void Number(float value);
    void Number(std::size_t value);
    void Number(int value);
    void Bool(bool value);
    // The text must be valid UTF-8; the writer's callers check it where it comes from
    // outside, so that the error can name its place.
    void String(std::string_view text);
    // A string whose bytes body hands straight to the sink (they must need no escape):
    // large data never stands in the writer's text.
    void StreamedString(std::string_view start, const std::function<bool(const ByteSink&)>& body);
    template <typename Values>
    void Numbers(const Values& values);

    // Hands the text so far to the sink; false when the sink refused any of it, now or
    // before.
    bool Flush();

private:
    friend class JsonObject;
    friend class JsonArray;
    void Open(char bracket);
    void Close(char bracket);
    void BeforeValue();
    void MaybeFlush();

    const ByteSink& sink_;
    std::string text_;
    // Per open container: whether a value or member was written into it. Bytes rather
    // than bits: every value of the text asks.
    std::vector<char> filled_;
    bool afterKey_ = false;
    bool refused_ = false;
};

// An object written from its construction to the end of its scope.
class JsonObject {
public:
    explicit JsonObject(JsonWriter& writer) : writer_(writer) { writer_.Open('{'); }
    ~JsonObject() { writer_.Close('}'); }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

private:
    JsonWriter& writer_;
};

class JsonArray {
public:
    explicit JsonArray(JsonWriter& writer) : writer_(writer) { writer_.Open('['); }
    ~JsonArray() { writer_.Close(']'); }
    JsonArray(const JsonArray&) = delete;
    JsonArray& operator=(const JsonArray&) = delete;

private:
    JsonWriter& writer_;
};

template <typename Values>
void JsonWriter::Numbers(const Values& values) {
    JsonArray array(*this);
    for (const auto value : values) Number(value);
}

}  // namespace gltf
