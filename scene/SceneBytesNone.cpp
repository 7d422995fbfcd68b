// The stand-ins of a build without the fast reader.
#include "scene/SceneBytes.h"

namespace scene {

std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string&) { return std::nullopt; }

bool WriteSceneByBytes(const Scene&, TextOut&) { return false; }

}  // namespace scene
