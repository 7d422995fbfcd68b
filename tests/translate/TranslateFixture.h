#pragma once
// A scene on the in-memory host, a scripted window system and the translation over
// them, with helpers to write table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/Hold.h"
#include "tests/support/RecordingHost.h"
#include "scene/Scene.h"
#include "tests/support/ScriptedWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "translate/Chromabind.h"

class TranslateFixture : public ::testing::Test {
protected:
    TranslateFixture() : host(scene), core(windows) {
        core.ip = &host;
        folder = temp_.Path();
        scene.SetMaterialLibraryDir(folder.string());
        theHold.Clear();
    }
    ~TranslateFixture() override { theHold.Clear(); }

    // Writes a table file and scripts the open dialog to choose it.
    std::string ChooseTable(const std::string& bytes, const std::string& name = "table.aci") {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        windows.dialogAnswers.push_back(path);
        return path;
    }

    // The nodes of the scene with its materials, for "nothing changed" checks.
    std::vector<Mtl*> Materials() {
        std::vector<Mtl*> materials;
        for (std::size_t i = 0; i < scene.NodeCount(); ++i)
            materials.push_back(scene.NodeAt(i).GetMtl());
        return materials;
    }

    scene::Scene scene;
    RecordingMemoryHost host;
    ScriptedWindowSystem windows;
    Chromabind core;
    support::TempFolder temp_;
    std::filesystem::path folder;
};

// Open file descriptors of this process; the table file must be closed on every way out.
int OpenFileCount();
