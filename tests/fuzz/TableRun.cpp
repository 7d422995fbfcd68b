/*
 * Runs one whole translation over a table made of the given bytes and aborts when the outcome
 * breaks a rule. RunTable puts the bytes in a memory file, has the scripted dialog return its path
 * and answers the Yes/No boxes from the settings. Afterwards it checks the table, against a second
 * reading by a plain fgets loop if the answers were all Yes, and then compares the nodes'
 * materials with those from before the run. The undo history is global, so it is cleared at both
 * ends, and the node check comes last because it undoes the run's step.
 */
#include "tests/fuzz/TableRun.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "aci/AciFilter.h"
#include "host/Hold.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedWindowSystem.h"
#include "translate/Chromabind.h"
#include "translate/TableFile.h"
#include "ui/MessageBoxes.h"

namespace fuzz {
namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// The table file lives in memory; the run opens it by name as it opens any file.
const std::string& TablePath(const std::uint8_t* data, std::size_t size) {
    // One memory file serves all runs of the process, so it is emptied first: a shorter input
    // would otherwise keep the tail of a longer one before it.
    static const int file = memfd_create("table.aci", 0);
    // Opening this path gives a new open file with its own position, so a reader starts at the
    // first byte.
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    Require(file >= 0 && ftruncate(file, 0) == 0, "the table file can be made");
    Require(size == 0 || pwrite(file, data, size, 0) == static_cast<ssize_t>(size),
            "the table file can be written");
    return path;
}

// The lowest free descriptor: the one the run's fopen will take.
int NextDescriptor() {
    const int probe = open("/dev/null", O_RDONLY);
    close(probe);
    return probe;
}

// The table as a plain fgets loop with a 132-byte buffer reads it, with the questions
// it asks on the way (verbose on).
struct ReferenceTable {
    // No value means the number was not defined; an empty string is a defined but empty name.
    std::array<std::optional<std::string>, kTableSize> names;
    std::vector<std::string> questions;
};

ReferenceTable ReadWithFgets(const std::string& path) {
    ReferenceTable reference;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Require(file != nullptr, "the reference can open the file");
    char line[132];
    long errors = 0;
    // fgets takes at most 131 characters at a time, and a longer line comes in pieces that are
    // judged one by one: 300 characters without a TAB, line end included, come as 131, 131 and 38
    // and count as three errors.
    while (std::fgets(line, sizeof line, file)) {
        // The search ends at the first zero byte, so a TAB behind one is not found and the piece
        // counts as an error.
        char* tab = std::strchr(line, '\t');
        if (!tab) {
            ++errors;
            continue;
        }
        *tab = '\0';
        // Without digits strtol gives 0, so "Brick", a TAB and "x" define number 0.
        const long number = std::strtol(tab + 1, nullptr, 10);
        // Clamped, not cut: where long has 64 bits, a plain cast would turn 4294967297 into the
        // valid number 1.
        const int n = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
        if (n < 0 || n >= kTableSize) {
            reference.questions.push_back(ui::WithCount("Invalid index %d specified", n) + "\nContinue?");
        } else if (reference.names[n]) {
            // The first definition of a number stays; a later one only asks.
            reference.questions.push_back(ui::WithCount("Material index %d already defined", n) +
                                          "\nContinue?");
        } else {
            reference.names[n] = line;
        }
    }
    std::fclose(file);
    // Asked once, after the questions about single lines, whatever the number of errors.
    if (errors > 0) {
        reference.questions.push_back(
            ui::WithCount("%d Error(s) reading the file?\nCheck the table data!", errors) + "\nContinue?");
    }
    return reference;
}

struct SmallScene {
    SmallScene() {
        for (const char* name : {"Brick", "Glass", "Roof Tiles", "Concrete", ""}) scene.AddMaterial(name);
        Mtl* brick = scene.Library()[0];
        scene::Node& group = scene.AddNode(scene.Root(), "group");
        // Numbers 0 to 12 appear in both forms of their colour, filtered inside the group and
        // plain at the root, so either filter setting meets both.
        for (int aci = 0; aci <= 12; ++aci) {
            const AciFilter::PaletteEntry& entry = AciFilter::Entry(aci);
            group.AddChild("filtered").WithGeometry().WithWire(static_cast<PackedColor>(entry.filteredPacked));
            scene.AddGeometry(scene.Root(), "plain", static_cast<PackedColor>(entry.packed));
        }
        // These three share one wire colour and differ in what else they are: one has a material
        // already, one is not renderable, one is a light.
        scene.AddGeometry(scene.Root(), "has brick", scene::Rgb(252, 0, 0), brick);
        scene.AddGeometry(scene.Root(), "hidden", scene::Rgb(252, 0, 0)).WithRenderable(false);
        scene.AddNode(scene.Root(), "light").WithObject(LIGHT_CLASS_ID).WithWire(scene::Rgb(252, 0, 0));
    }

    // Listed in NodeAt order, so an index means the same node in the lists from before and after a
    // run.
    std::vector<Mtl*> Materials() const {
        std::vector<Mtl*> materials;
        for (std::size_t i = 0; i < scene.NodeCount(); ++i) materials.push_back(scene.NodeAt(i).AssignedMtl());
        return materials;
    }

    scene::Scene scene;
};

void CheckTable(const MaterialTable& table, const std::optional<ReferenceTable>& reference) {
    for (int n = 0; n < kTableSize; ++n) {
        const TableEntry& entry = table[n];
        Require(entry.index == -1 || entry.index == n, "an entry's index is -1 or its position");
        Require(entry.name.size() < translate::table_file::kPieceSize, "a name is shorter than a piece");
        // The length of 3 is given because the zero byte would otherwise end the set of
        // characters.
        Require(entry.name.find_first_of(std::string("\t\n\0", 3)) == std::string::npos,
                "a name holds no TAB, line end or zero byte");
        if (!entry.Defined()) {
            Require(entry.name.empty() && !entry.material && !entry.missing, "an undefined entry is reset");
        }
        if (reference) {
            const auto& expected = reference->names[n];
            Require(entry.Defined() == expected.has_value(), "the reference defines the same numbers");
            Require(!expected || entry.name == *expected, "the reference reads the same names");
        }
    }
}

void CheckNodes(const SmallScene& small, const std::vector<Mtl*>& before, const Chromabind& core,
                bool reachedEnd) {
    bool changed = false;
    for (std::size_t i = 0; i < small.scene.NodeCount(); ++i) {
        const scene::Node& node = small.scene.NodeAt(i);
        if (node.AssignedMtl() == before[i]) continue;
        changed = true;
        Require(reachedEnd, "a run that stopped early changed nothing");
        // Works the number out again from the wire colour, under the options the run had, and
        // looks up the material it should have led to.
        const int aci = AciFilter::MatchAci(node.Wire(), core.options.strict != 0, core.options.filter != 0);
        const TableEntry& entry = core.table[static_cast<std::size_t>(aci)];
        Require(entry.Defined() && !entry.missing && node.AssignedMtl() == entry.material,
                "a node gets the material of its number");
    }
    Require(!theHold.Holding(), "no undo group is left open");
    // A node may be given the material it had: a step that changes nothing visible.
    Require(theHold.UndoCount() == (changed ? 1u : 0u) || (reachedEnd && theHold.UndoCount() == 1),
            "a run is one undo step, or none");
    if (theHold.UndoCount() == 0) return;
    Require(theHold.UndoLabel() == "Chromabind", "the step is labelled");
    // Undoing changes the scene behind the const reference, so it has to follow the comparison
    // above.
    Require(theHold.Undo(), "the step undoes");
    Require(small.Materials() == before, "undo restores every material");
}

}  // namespace

void RunTable(const std::uint8_t* data, std::size_t size, const TableRunSettings& settings) {
    theHold.Clear();
    SmallScene small;
    RecordingMemoryHost host(small.scene);
    ScriptedWindowSystem windows;
    Chromabind core(windows);
    core.ip = &host;
    core.options = settings.options;

    const std::string& path = TablePath(data, size);
    windows.dialogAnswers.push_back(path);
    int question = 0;
    // The answer is queued as the box appears, so question numbers follow the order of asking. The
    // low four bits of the style say which buttons a box has; boxes of other kinds use up no
    // number.
    windows.onBox = [&](const RecordedBox& box) {
        if ((box.style & 0xF) == ui::kMbYesNo)
            windows.boxAnswers.push_back(settings.answer(question++) ? ui::kIdYes : ui::kIdNo);
    };
    const std::vector<Mtl*> before = small.Materials();
    // Taken after TablePath has made the memory file. That file stays open, and on the first run
    // it would take the number itself and fail the check that it is closed.
    const int descriptor = NextDescriptor();

    const bool reachedEnd = core.Translate(nullptr);

    Require(fcntl(descriptor, F_GETFD) == -1, "the table file is closed");
    Require(!host.Progress().showing, "the progress display is ended");
    std::optional<ReferenceTable> reference;
    if (settings.allYes) {
        Require(reachedEnd, "answering Yes to everything reaches the end");
        reference = ReadWithFgets(path);
        if (settings.options.verbose) {
            const std::vector<std::string> texts = windows.Texts();
            // Only the start of the list is compared, as the rest of the run may show boxes after
            // the reading.
            Require(texts.size() >= reference->questions.size() &&
                        std::equal(reference->questions.begin(), reference->questions.end(), texts.begin()),
                    "the reading asks the reference's questions in its order");
        }
    }
    CheckTable(core.table, reference);
    CheckNodes(small, before, core, reachedEnd);
    theHold.Clear();
}

}  // namespace fuzz
