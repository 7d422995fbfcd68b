#pragma once
// The translation: read a material table, bind it to the scene material library and
// give every geometric node the material of its wire colour's ACI number.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "translate/MaterialTable.h"
#include "translate/TranslationOptions.h"
#include "ui/WindowSystem.h"

class Interface;
class INode;

class Chromabind {
public:
    explicit Chromabind(ui::WindowSystem& windowSystem) : windows_(windowSystem) {}

    // The host of the open utility; none while it is closed.
    Interface* ip = nullptr;
    // The plug-in's module, owner of the open dialog.
    HostModule module = nullptr;
    TranslationOptions options;
    MaterialTable table;
    // The nodes of the last run, in post-order.
    std::vector<INode*> nodes;

    void ResetTable();
    // Lets the user pick a table file and reads it; false ends the run.
    bool LoadTable(HostWindow window);
    // The chosen path, or empty text when the user cancelled.
    std::string ChooseTableFile(HostWindow window, const std::string& initialDirectory);
    // Looks every defined name up in the scene material library; false ends the run.
    bool BindMaterials(HostWindow window);
    // Rebuilds the node list; true when it holds a node.
    bool CollectNodes();
    // The whole run. True when it reached its end, a cancel included.
    bool Translate(HostWindow window);

private:
    // Reads the open file into the table, counting pieces without a TAB in errors;
    // false when the user stopped at a question or the file could not be read.
    bool ReadTable(HostWindow window, std::FILE* file, std::int64_t& errors);

    ui::WindowSystem& windows_;
};
