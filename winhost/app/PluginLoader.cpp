/*
 * Opens a DLL, checks that it exports a plug-in's four entry points and was built for this host's
 * interface version, and only then asks it for its classes. A failed step returns null with the
 * reason in error. The resulting object owns the module, and the descriptors it lists come from
 * that module, so they must not be used once the object is gone.
 */
#include "winhost/app/PluginLoader.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "host/ClassDesc.h"
#include "host/PluginLibrary.h"

namespace winhost {

namespace {

template <typename Proc>
Proc Entry(HMODULE module, const char* name) {
    // A missing export gives null. The step through void* avoids compiler warnings about casts
    // between unrelated function types.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    // From here the object owns the module: the early returns below unload it through the
    // destructor.
    std::unique_ptr<PluginLibrary> library(new PluginLibrary(module));

    auto version = Entry<LibVersionProc>(module, "LibVersion");
    auto count = Entry<LibNumberClassesProc>(module, "LibNumberClasses");
    auto classDesc = Entry<LibClassDescProc>(module, "LibClassDesc");
    auto description = Entry<LibDescriptionProc>(module, "LibDescription");
    if (!version || !count || !classDesc || !description) {
        error = path +
                ": not a plug-in (LibVersion, LibNumberClasses, LibClassDesc or "
                "LibDescription is missing)";
        return nullptr;
    }
    // Must come before the class descriptors are used, as another interface version may lay them
    // out differently.
    if (version() != VERSION_3DSMAX) {
        error = path + ": made for host interface " + Hex(version()) + ", this host has " +
                Hex(VERSION_3DSMAX);
        return nullptr;
    }
    const char* text = description();
    library->description_ = text ? text : "";
    const int classes = count();
    for (int i = 0; i < classes; ++i) {
        ClassDesc* desc = classDesc(i);
        if (!desc || !desc->IsPublic() || desc->SuperClassID() != UTILITY_CLASS_ID) continue;
        library->utilities_.push_back({desc, desc->Category() ? desc->Category() : "",
                                       desc->ClassName() ? desc->ClassName() : ""});
    }
    // Classes with equal category and name stay in the order the library numbers them.
    std::stable_sort(library->utilities_.begin(), library->utilities_.end(),
                     [](const UtilityClass& a, const UtilityClass& b) {
                         return std::tie(a.category, a.name) < std::tie(b.category, b.name);
                     });
    return library;
}

PluginLibrary::~PluginLibrary() { FreeLibrary(module_); }

}  // namespace winhost
