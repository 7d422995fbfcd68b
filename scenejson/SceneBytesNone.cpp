// The stand-ins of a build without the fast reader.
#include "scenejson/SceneBytes.h"

namespace scenejson {

std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string&) { return std::nullopt; }

bool WriteSceneByBytes(const scene::Scene&, const SceneRecord*, files::TextOut&) { return false; }

}  // namespace scenejson
