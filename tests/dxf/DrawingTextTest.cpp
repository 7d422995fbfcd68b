// Texts and numbers as drawings write them: names in code pages and UTF-8 with their
// escapes, numbers in any form the C locale writes, the one line of what was skipped.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dxf/DecimalText.h"
#include "dxf/DrawingFile.h"
#include "dxf/TextDecoding.h"
#include "tests/dxf/DrawingHelpers.h"

namespace {

struct Decoding {
    std::string raw;
    const char* codePage;  // none: UTF-8
    std::string utf8;
};

TEST(DrawingText, NamesBecomeUtf8) {
    const Decoding cases[] = {
        {"Walls", "ANSI_1252", "Walls"},
        {"W\xE4nde \x80", "ANSI_1252", "Wände €"},
        {"W\xE4nde", "ansi_1252", "Wände"},
        {"\xC4\xE8", "ANSI_1250", "Äč"},
        {"\xCF\xEB\xE0\xED", "ANSI_1251", "План"},
        {"\x81", "ANSI_1252", "\xEF\xBF\xBD"},         // no character in the code page
        {"W\xE4nde", "ANSI_999", "Wände"},             // a page the reader lacks reads as 1252
        {"\x95\xC7", "ANSI_932", "壁"},
        {"\xC7\xBD", "ANSI_936", "墙"},
        {"\xBA\xAE", "ANSI_949", "벽"},
        {"\xC0\xF0", "ANSI_950", "牆"},
        {"\xA1\xD2", "ANSI_874", "กา"},
        // A second byte that looks like a backslash belongs to its character.
        {"\x83\x5C\\U+00C4", "ANSI_932", "ソÄ"},
        {"A-\xB1\xB2-\x95\xC7", "ansi_932", "A-ｱｲ-壁"},   // half-width katakana stand alone
        {"Wände", nullptr, "Wände"},
        {"W\xE4nde", nullptr, "W\xEF\xBF\xBDnde"},     // not UTF-8
        {"\\U+00C4rger", "ANSI_1252", "Ärger"},
        {"\\U+00c4\\U+20AC", nullptr, "Ä€"},
        {"\\U+D800", nullptr, "\xEF\xBF\xBD"},          // a surrogate alone
        {"a\\U+00Z4 b\\P", nullptr, "a\\U+00Z4 b\\P"},  // other backslashes stay
    };
    for (const Decoding& decoding : cases) {
        const dxf::TextEncoding encoding = decoding.codePage == nullptr
                                               ? dxf::TextEncoding::Utf8()
                                               : dxf::TextEncoding::OfCodePage(decoding.codePage);
        EXPECT_EQ(dxf::DecodeText(decoding.raw, encoding), decoding.utf8) << decoding.raw;
    }
}

// A drawing before R2007 names its layers in the code page of its header; one the
// reader does not know is read as Windows-1252, and said so.
TEST(DrawingText, LayerNamesInTheDrawingsCodePage) {
    struct Page {
        const char* codePage;
        std::string layer;
        const char* utf8;
        std::vector<std::string> notes;
    };
    const Page pages[] = {
        {"ANSI_932", "\x95\xC7", "壁", {}},
        {"ANSI_936", "\xC7\xBD", "墙", {}},
        {"ANSI_949", "\xBA\xAE", "벽", {}},
        {"ANSI_950", "\xC0\xF0", "牆", {}},
        {"ANSI_874", "\xA1\xD2", "กา", {}},
        {"ANSI_1251", "\xCF\xEB\xE0\xED", "План", {}},
        {"DOS850", "W\xE4nde", "Wände",
         {"code page \"DOS850\" ($DWGCODEPAGE) is not known: its names are read as ANSI_1252"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.codePage);
        const std::string drawing =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n" + std::string(page.codePage) +
            "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n" + page.layer +
            "\n11\n1\n22\n1\n0\nENDSEC\n0\nEOF\n";
        const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "names.dxf");
        ASSERT_TRUE(read) << read.error.Text();
        EXPECT_EQ(read.scene->Root().Child(0).Name(), page.utf8);
        EXPECT_EQ(read.notes, page.notes);
    }
}

TEST(DrawingText, CapitalNamesCompareWithoutCase) {
    EXPECT_EQ(dxf::CapitalName("Wände-öäü"), "WÄNDE-ÖÄÜ");
    EXPECT_EQ(dxf::CapitalName("łódź"), "ŁÓDŹ");
    EXPECT_EQ(dxf::CapitalName("план"), "ПЛАН");
    EXPECT_EQ(dxf::CapitalName("ßx\xFF"), "ßX\xFF");
}

// Numbers in the forms writers use, read without regard to the process locale.
TEST(DrawingText, NumbersInTheirWrittenForms) {
    const char* const forms[][2] = {
        {"  10", "0.5"}, {"10  ", "+0.5"}, {"10", " .5 "}, {" 10\r", "5e-1"}, {"10", "5.0E-01"},
    };
    for (const auto& form : forms) {
        const std::string drawing = "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n" + std::string(form[0]) + "\n" + form[1] +
                                    "\n11\n1\n22\n1\n70\n 1.0\n0\nENDSEC\n0\nEOF\n";
        const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "numbers.dxf");
        ASSERT_TRUE(read) << form[0] << " " << form[1] << ": " << read.error.Text();
        const scene::Node& face = *read.scene->Root().Child(0).Children().at(0);
        EXPECT_EQ(face.Detail()->mesh->positions[0], 0.5) << form[1];
    }
}

// The short decimals of drawings are read on a path of their own: its values must be the
// general parser's to the last bit, and whatever it does not take falls to that parser.
TEST(DrawingText, NumbersAreReadAsTheGeneralParserReadsThem) {
    const auto general = [](const std::string& text, double& value) {
        const char* const last = text.data() + text.size();
        const std::from_chars_result result = std::from_chars(text.data(), last, value);
        return result.ec == std::errc() && result.ptr == last && !text.empty();
    };
    std::vector<std::string> texts = {
        "0", "-0", "-0.0", "0.000000", "5.", ".5", "-.5", "1.250000", "-12.5", "1e22", "1e23", "1e-22", "1e-23",
        "9007199254740992", "9007199254740993", "0.1", "123456789.123456789", "1234567890123456789",
        "12345678901234567890", "00000000000000000000001.5", "4.9e-324", "2.2250738585072014e-308",
        "1.7976931348623157e308", "1e400", "1e-400", "1E5", "1e+05", "1.5e-0003", "1e00001", "1e", "1e+", "1.5x",
        ".", "-", "", "--1", "1..2", "inf", "nan", "0x10", "1 ", " 1", "1e5.5",
    };
    std::mt19937_64 random(22);
    for (int i = 0; i < 20000; ++i) {
        // Decimals as CAD programs write them, of any length and with exponents.
        std::string text = random() % 4 == 0 ? "-" : "";
        text += std::to_string(random() % (std::uint64_t{1} << (random() % 60)));
        if (random() % 3 != 0) text += "." + std::to_string(random() % 100000000).substr(0, random() % 9);
        if (random() % 5 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        double value = 0;
        const bool read = dxf::ParseDecimal(text, value);
        ASSERT_EQ(read, general(text, expected)) << text;
        if (read) {
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value;
        }
    }
}

TEST(DrawingText, CommentsAndAByteOrderMarkAreNotGroups) {
    const std::string drawing = "\xEF\xBB\xBF" "999\nmade by hand\n" + dxftest::DrawingBytes("mesh.dxf");
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "mesh.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    EXPECT_EQ(read.scene->NodeCount(), 3u);
}

TEST(DrawingText, TheSkippedLineNamesEachKindOnce) {
    dxf::SkippedCounts skipped;
    EXPECT_EQ(dxf::SkippedSummary(skipped), "");
    skipped.Add(dxf::Skip::Texts, 120);
    skipped.Add(dxf::Skip::AcisSolids, 3);
    EXPECT_EQ(dxf::SkippedSummary(skipped), "3 ACIS solids, 120 texts skipped");
    skipped = {};
    skipped.Add(dxf::SkipKindOf("HATCH"));
    skipped.Add(dxf::SkipKindOf("3DSOLID"));
    skipped.Add(dxf::SkipKindOf("IMAGE"));
    skipped.Add(dxf::SkipKindOf("DIMENSION"));
    skipped.Add(dxf::SkipKindOf("ACAD_PROXY_ENTITY"));
    EXPECT_EQ(dxf::SkippedSummary(skipped), "1 ACIS solid, 1 dimension, 1 hatch, 1 image, 1 other entity skipped");
}

}  // namespace
