// Numbers in the writer's text read back as the doubles they are, in the fewest digits:
// the text std::to_chars gives, however the writer comes by it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gltf/JsonWriter.h"

namespace {

std::string Written(const std::vector<double>& values) {
    std::string text;
    const gltf::ByteSink sink = [&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    };
    gltf::JsonWriter json(sink);
    json.Numbers(values);
    json.Flush();
    return text;
}

std::string Expected(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        char digits[32];
        if (i > 0) text += ',';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, values[i]).ptr);
    }
    return text + "]";
}

TEST(JsonWriter, NumbersAreTheShortestTextThatReadsBackAsThem) {
    std::vector<double> values = {0.0, -0.0, 1, -1, 12.5, 749.25, 1.25, 0.5, 0.00390625, 0.0078125,
                                  1e4, 1e5, 123456, 1e9, 1.5e9, 8589934591.99609375, 8589934592.0,
                                  -8589934592.0, 4294967296, 1234567.890625, 0.1, 1.0 / 3, 5123456.789012345,
                                  1e-7, 1e21, 1e300, 4e-320, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(), 0.7071067811865476};
    // Multiples of 1/256 of every size up to past 2^33, and numbers near them.
    std::mt19937_64 random(22);
    for (int i = 0; i < 200000; ++i) {
        const int bits = static_cast<int>(random() % 44);
        const auto steps = static_cast<std::int64_t>(random() >> (64 - std::max(bits, 1)));
        const double value = (random() % 2 ? -1.0 : 1.0) * static_cast<double>(steps) / 256;
        values.push_back(value);
        values.push_back(std::nextafter(value, 1e300));
    }
    // Round numbers: powers of ten and their multiples, where %e and %f trade places.
    for (int exponent = 0; exponent <= 10; ++exponent) {
        for (int digit = 1; digit <= 9; ++digit) values.push_back(digit * std::pow(10.0, exponent));
        values.push_back(std::pow(10.0, exponent) + 0.5);
    }
    EXPECT_EQ(Written(values), Expected(values));
}

}  // namespace
