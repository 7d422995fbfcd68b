// The plug-in library as the host sees it: its exports and its class descriptor.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/ClassDesc.h"
#include "host/PluginLibrary.h"
#include "tests/windows/PluginFile.h"

namespace {

// Checks the plug-in library through its bare Windows interface, with no loader of the host's in
// between. The suite loads the library once and shares the handle in module_; SetUp stops a test
// at once when the load failed, so the bodies use the handle without asking. Functions are reached
// by name through GetProcAddress, while the list of names is read from the headers of the loaded
// image.
class PluginLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module_ = LoadLibraryA(PluginPath().c_str()); }
    static void TearDownTestSuite() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }

    void SetUp() override { ASSERT_NE(module_, nullptr) << "error " << GetLastError(); }

    template <typename Proc>
    static Proc Export(const char* name) {
        // The step through void* keeps compilers from warning about a cast between unlike function
        // types.
        return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    static ClassDesc* Descriptor() { return Export<LibClassDescProc>("LibClassDesc")(0); }

    static HMODULE module_;
};

HMODULE PluginLibrary::module_ = nullptr;

// The names in the library's export directory.
std::set<std::string> ExportedNames(HMODULE module) {
    // A module handle is the address the image is loaded at, so each offset in its headers becomes
    // a pointer by adding base.
    auto* base = reinterpret_cast<const unsigned char*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    std::set<std::string> result;
    // NumberOfNames leaves out functions exported by ordinal alone; those would not show up here.
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        result.insert(reinterpret_cast<const char*>(base + names[i]));
    }
    return result;
}

TEST_F(PluginLibrary, ExportsExactlyTheFiveEntryPointsUnderPlainNames) {
    const std::set<std::string> expected = {"CanAutoDefer", "LibClassDesc", "LibDescription",
                                            "LibNumberClasses", "LibVersion"};
    // Comparing whole sets fails on an extra export or a decorated name such as _LibVersion@0 too,
    // not just on a missing one.
    EXPECT_EQ(ExportedNames(module_), expected);
}

TEST_F(PluginLibrary, EntryPointsGiveTheirAnswers) {
    EXPECT_STREQ(Export<LibDescriptionProc>("LibDescription")(), "Chromabind Utility Plugin (vos)");
    EXPECT_EQ(Export<LibNumberClassesProc>("LibNumberClasses")(), 1);
    EXPECT_EQ(Export<LibVersionProc>("LibVersion")(), 0x0FA00800ul);
    EXPECT_EQ(Export<CanAutoDeferProc>("CanAutoDefer")(), 1);
    auto classDesc = Export<LibClassDescProc>("LibClassDesc");
    EXPECT_NE(classDesc(0), nullptr);
    // With one class, 0 is the sole valid index; 1 and -1 are its neighbours on either side.
    EXPECT_EQ(classDesc(1), nullptr);
    EXPECT_EQ(classDesc(-1), nullptr);
}

TEST_F(PluginLibrary, DescriptorNamesOnePublicUtilityClass) {
    ClassDesc* desc = Descriptor();
    EXPECT_EQ(desc->IsPublic(), 1);
    EXPECT_STREQ(desc->ClassName(), "Chromabind");
    EXPECT_STREQ(desc->Category(), "Vostrel Utilities");
    EXPECT_EQ(desc->SuperClassID(), 0x1020ul);
    EXPECT_EQ(desc->ClassID(), Class_ID(0x406630AC, 0x60B852EC));
}

TEST_F(PluginLibrary, DescriptorLeavesTheOtherQuestionsToTheHostDefaults) {
    ClassDesc* desc = Descriptor();
    EXPECT_EQ(desc->OkToCreate(nullptr), 1);
    EXPECT_EQ(desc->HasClassParams(), 0);
}

TEST_F(PluginLibrary, DescriptorCreatesTheOneStaticUtilityWhateverTheFlag) {
    ClassDesc* desc = Descriptor();
    void* first = desc->Create(0);
    // Without this stop, a Create that returned null three times would pass the comparisons below.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(desc->Create(1), first);
    EXPECT_EQ(desc->Create(0), first);
}

}  // namespace
