#pragma once
// The Layer Material Table of translate, around the plug-in's run, which is left as it
// is. Before the run the table is read and bound to the scene's library, with the
// questions the run asks of its own table (reading errors, always; names the library
// lacks, with verbose), and the nodes it governs are noted. After a run that reached its
// end they take their layers' materials, and the run's summary, held back meanwhile, is
// told with what the layer table left unset.
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/HeldSummary.h"
#include "layertable/LayerPass.h"
#include "layertable/LayerTable.h"
#include "scene/Scene.h"

class Chromabind;

namespace cli {

class LayerRun {
public:
    // Empty when the file was read; otherwise why it could not be.
    std::string Read(const std::string& path);

    struct Files {
        std::string scene;
        // The library file; empty for none.
        std::string materials;
    };
    // Once the scene's library is whole: the questions, then the nodes noted. False when
    // an answer was No; the summary is held from then on.
    bool Prepare(scene::Scene& scene, const Chromabind& core, HeldSummary& windows,
                 std::ostream& err, const Files& files);

    // After the run: the layer table applied when the run reached its end (and was not
    // cancelled), and the summary told; otherwise what was held is shown as it was.
    void Finish(bool applied, const Chromabind& core, HeldSummary& windows, std::ostream& err);

private:
    std::string path_;
    layertable::LayerTable table_;
    layertable::BoundTable bound_;
    std::optional<layertable::LayerPass> pass_;
};

}  // namespace cli
