// The plug-in's version resource, read back the way Windows Explorer reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/windows/PluginFile.h"

namespace {

// Reads the version block of the plug-in file into data_ before each test, without loading the
// library as code. Query looks up a path in that block and Text builds on it for the named
// strings; the tests compare the fixed part, the language pair and the strings.
class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = PluginPath();
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << "error " << GetLastError();
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data_.data()));
    }

    // The pointer returned leads into data_ and is good only as long as that buffer is unchanged.
    // A path that is not in the block gives null and leaves length alone.
    const void* Query(const std::string& block, UINT* length = nullptr) {
        void* value = nullptr;
        UINT size = 0;
        if (!VerQueryValueA(data_.data(), block.c_str(), &value, &size)) return nullptr;
        if (length) *length = size;
        return value;
    }

    std::string Text(const std::string& name) {
        // The folder name is the language 0409 and the code page 04b0 in hexadecimal, the same
        // pair the Translation entry must hold.
        const void* value = Query("\\StringFileInfo\\040904b0\\" + name);
        return value ? static_cast<const char*>(value) : "<missing>";
    }

    std::vector<char> data_;
};

TEST_F(VersionResource, FixedPartGivesVersion4_0_0_16OfADll) {
    UINT length = 0;
    auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first: (0, 4) is 0x00040000, version 4.0, and (16, 0) below is
    // 16, the remaining 0.16.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 4));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(16, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 4));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(16, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, TranslationIsUsEnglishWithTheUnicodeCodePage) {
    UINT length = 0;
    auto* words = static_cast<const WORD*>(Query("\\VarFileInfo\\Translation", &length));
    ASSERT_NE(words, nullptr);
    // Four bytes are two words, so exactly one language and code page pair is listed.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(words[0], 0x0409);
    EXPECT_EQ(words[1], 0x04B0);
}

TEST_F(VersionResource, NamedStringsHoldTheirTexts) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"FileVersion", "4, 0, 0, 16"},           {"ProductVersion", "4, 0, 0, 16"},
        {"InternalName", "Chromabind"},           {"OriginalFilename", "Chromabind.dlu"},
        {"FileDescription", "Chromabind Plugin"}, {"ProductName", "Chromabind Plugin"},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(Text(expected.name), expected.text) << expected.name;
    }
    // For these three only presence counts, not the wording. An absent string comes back as
    // "<missing>", which is not empty, so both checks are needed.
    for (const char* name : {"CompanyName", "LegalCopyright", "Comments"}) {
        EXPECT_FALSE(Text(name).empty()) << name;
        EXPECT_NE(Text(name), "<missing>") << name;
    }
}

}  // namespace
