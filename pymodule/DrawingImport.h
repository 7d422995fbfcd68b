#pragma once
// A DXF drawing made into a glTF file with the table's materials, as the command's
// translate --output does, for a host that imports glTF.
#include <string>
#include <vector>

#include "pymodule/HostCallbacks.h"
#include "pymodule/TranslationRun.h"
#include "translate/TranslationOptions.h"

namespace pymodule {

struct DrawingRequest {
    std::string drawing;
    // Empty: the table beside the drawing (plan.aci beside plan.dxf), when it is there.
    std::string table;
    // LIBRARY.json, or empty: the library is then the table's names.
    std::string materials;
    // A Layer Material Table, applied around the run as the command applies it; empty
    // for none.
    std::string layers;
    // The unit of the drawing's coordinates, over what it says ("mm", "ft", ...); empty
    // for its own.
    std::string units;
    // "layer" (a node per layer), "material" or "none" (a node per entity).
    std::string merge = "layer";
    // Faces meeting at less than this share smooth normals; 0: flat.
    double smoothDegrees = 0;
    // FILE.glb or FILE.gltf.
    std::string output;
    TranslationOptions options;
};

// The size of one tile of a library material's texture, in metres.
struct TextureTile {
    std::string material;
    double width = 1;
    double height = 1;
};

struct DrawingResult {
    // The output file was written.
    bool written = false;
    // The table the run used; empty when there was none and the drawing was written
    // without a run, as convert writes it.
    std::string table;
    RunOutcome run;
    // Why the drawing could not be read, or the output not written.
    std::string error;
    // What of the drawing is no 3D geometry: "2 texts skipped"; empty when nothing was.
    std::string skipped;
    // What the reader assumed, one line each ("its coordinates are taken as metres ...").
    std::vector<std::string> notes;
    // Of each textured material of the drawing's library: the file's texture
    // coordinates hold it, the host's materials do not.
    std::vector<TextureTile> tiles;
};

// The run asks its questions and shows its boxes through callbacks; its open dialog
// takes the table without asking. A run that stops early or is cancelled writes
// nothing, as the command does. Rethrows the first exception a callback threw.
DrawingResult ImportDrawing(const DrawingRequest& request, HostCallbacks callbacks);

}  // namespace pymodule
