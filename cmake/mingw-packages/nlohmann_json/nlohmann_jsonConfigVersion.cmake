# The headers are the build machine's: so is their version.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
