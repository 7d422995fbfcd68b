#pragma once
// What the subcommands that take a scene share: the --materials option, the opening of
// the scene in any format the scene layer reads, and the check of an output's extension.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "scene/Scene.h"
#include "scenefiles/OpenScene.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

CLI::Option* AddMaterialsOption(CLI::App& command, std::string& path);
// --units UNIT, checked against the unit names; UnitsOf gives none for an empty one.
CLI::Option* AddUnitsOption(CLI::App& command, std::string& unit);
std::optional<scene::LengthUnit> UnitsOf(const std::string& unit);
// --layers LAYERS.txt, a Layer Material Table, described as the subcommand uses it.
CLI::Option* AddLayersOption(CLI::App& command, std::string& path, const std::string& description);
// Refuses, as a usage error, a scene file name whose extension no writer knows.
CLI::Option* CheckWritable(CLI::Option* option);
// What writing a scene to path makes, for messages: "glTF" or "scene".
const char* WrittenKind(const std::string& path);

// The scene and the record of its read, or no scene after telling err why; a drawing's
// skipped entities are told on err in one line, and what its reader assumed in a line
// each, unless quiet.
scenefiles::AnySceneRead OpenCommandScene(const scenefiles::OpenRequest& request, std::ostream& err,
                                          bool quiet = false);

}  // namespace cli
