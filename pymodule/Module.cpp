// The core as the Python module "_core": what the Blender add-on calls. Only the glue
// between Python's values and the core's lives here.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "aci/AciFilter.h"
#include "pymodule/DrawingImport.h"
#include "pymodule/TableRead.h"
#include "pymodule/TextureCoordinates.h"
#include "pymodule/TranslationRun.h"
#include "scene/LengthUnit.h"
#include "tabletools/ReportText.h"

namespace py = pybind11;

namespace pymodule {

namespace {

using Rgb = std::array<int, 3>;

// Text of the core's as Python text; bytes that are not UTF-8 (a table's name in the
// Windows code page, say) become U+FFFD rather than an exception.
py::str Text(const std::string& text) {
    // The "replace" handler swaps undecodable bytes for U+FFFD, where pybind11's own string
    // conversion would raise UnicodeDecodeError. Text that comes from files has to pass through
    // here.
    PyObject* object =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (!object) throw py::error_already_set();
    // The decoder returned a new reference, so it is taken over rather than counted once more,
    // which would leak the string.
    return py::reinterpret_steal<py::str>(object);
}

// Checks every channel before packing: (256, 0, 0) raises ValueError in Python, with 256 in its
// message.
PackedColor Packed(const Rgb& rgb) {
    for (int channel : rgb) {
        if (channel < 0 || channel > 255)
            throw py::value_error("colour channels are 0 to 255, got " + std::to_string(channel));
    }
    return PackColor(rgb[0], rgb[1], rgb[2]);
}

Rgb Channels(PackedColor packed) {
    return {static_cast<int>(RedOf(packed)), static_cast<int>(GreenOf(packed)),
            static_cast<int>(BlueOf(packed))};
}

// A Python callable the run may call from a thread without the GIL: each call, and the
// last release, takes the GIL first.
class Callable {
public:
    // Copies of a Callable, such as those inside a std::function, share one heap-held Python
    // object, so copying changes only the shared_ptr's count and needs no GIL. The deleter takes
    // the GIL because the last copy may go while Translate or Import has it released, and dropping
    // a Python reference without it can corrupt the interpreter.
    explicit Callable(py::object function)
        : function_(new py::object(std::move(function)), [](py::object* held) {
              py::gil_scoped_acquire gil;
              delete held;
          }) {}

    template <class... Args>
    py::object operator()(Args&&... args) const {
        // Taken before the arguments become Python objects, which the call on the next line does.
        // A thread that already holds the GIL may take it again.
        py::gil_scoped_acquire gil;
        return (*function_)(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<py::object> function_;
};

// The host object's method name, when it has one.
std::optional<Callable> MethodOf(const py::object& host, const char* name) {
    // None is allowed as the host and has no methods, so every callback stays empty and the run
    // gets the default answers: No, no file, never cancelled.
    if (host.is_none() || !py::hasattr(host, name)) return std::nullopt;
    // For an ordinary method this is the bound method, which keeps the host object alive as long
    // as the callback exists.
    return Callable(host.attr(name));
}

std::function<void(const std::string&)> TextCall(const py::object& host, const char* name) {
    const auto method = MethodOf(host, name);
    // An empty function, not one that does nothing: Callbacks tests for it and skips the call.
    if (!method) return {};
    return [method](const std::string& text) { (*method)(Text(text)); };
}

// These words are what Python sees as a problem's kind, so a rename here breaks scripts that
// compare them. The switch has no default, which lets a compiler warn when a new enumerator gets
// no case; until it has one, its kind reads "Unknown".
const char* KindName(tabletools::DiagnosticKind kind) {
    using K = tabletools::DiagnosticKind;
    switch (kind) {
        case K::CannotOpen: return "CannotOpen";
        case K::ReadFailed: return "ReadFailed";
        case K::ByteOrderMark: return "ByteOrderMark";
        case K::WideText: return "WideText";
        case K::EmptyLine: return "EmptyLine";
        case K::MissingTab: return "MissingTab";
        case K::CsvLine: return "CsvLine";
        case K::LineEndAlone: return "LineEndAlone";
        case K::PieceWithoutTab: return "PieceWithoutTab";
        case K::PieceReadAsLine: return "PieceReadAsLine";
        case K::StrayCr: return "StrayCr";
        case K::NumberWithoutDigits: return "NumberWithoutDigits";
        case K::TextAfterNumber: return "TextAfterNumber";
        case K::NumberOutOfRange: return "NumberOutOfRange";
        case K::DuplicateNumber: return "DuplicateNumber";
        case K::FirstDefinition: return "FirstDefinition";
        case K::EntryZeroUnused: return "EntryZeroUnused";
        case K::EmptyName: return "EmptyName";
        case K::OddName: return "OddName";
        case K::QuotedName: return "QuotedName";
        case K::EmptyLibrary: return "EmptyLibrary";
        case K::NoTranslatableNodes: return "NoTranslatableNodes";
        case K::NameNotInLibrary: return "NameNotInLibrary";
        case K::NumberNotDefined: return "NumberNotDefined";
        case K::InexactColour: return "InexactColour";
        case K::EmptyLayerPattern: return "EmptyLayerPattern";
        case K::LayerLineShadowed: return "LayerLineShadowed";
        case K::LayerPatternUnmatched: return "LayerPatternUnmatched";
        case K::LayerLineOutrun: return "LayerLineOutrun";
        case K::LayersWithoutLine: return "LayersWithoutLine";
        case K::TooManyFindings: return "TooManyFindings";
        case K::CrHidesLines: return "CrHidesLines";
        case K::NameNotUtf8: return "NameNotUtf8";
        case K::LibraryNameNotUtf8: return "LibraryNameNotUtf8";
        case K::LibraryNameWithMark: return "LibraryNameWithMark";
    }
    return "Unknown";
}

bool Truth(const py::object& value) { return PyObject_IsTrue(value.ptr()) == 1; }

// Looks the host's methods up once and needs the GIL for it, so this must run before the caller
// releases it. A method added to the host during the run is not seen.
HostCallbacks CallbacksOf(const py::object& host) {
    HostCallbacks callbacks;
    if (const auto choose = MethodOf(host, "choose_table")) {
        callbacks.chooseTable = [choose](const std::string& initialDir) {
            const py::object path = (*choose)(Text(initialDir));
            py::gil_scoped_acquire gil;
            // None and an empty string both mean that no file was chosen. Another type, a number
            // say, fails the cast, and Guard keeps that exception like one the method raised.
            return path.is_none() ? std::string() : path.cast<std::string>();
        };
    }
    if (const auto ask = MethodOf(host, "ask")) {
        callbacks.ask = [ask](const std::string& text) {
            const py::object answer = (*ask)(Text(text));
            py::gil_scoped_acquire gil;
            return Truth(answer);
        };
    }
    callbacks.showError = TextCall(host, "show_error");
    callbacks.showInfo = TextCall(host, "show_info");
    callbacks.note = TextCall(host, "note");
    callbacks.progressStart = TextCall(host, "progress_start");
    if (const auto update = MethodOf(host, "progress_update"))
        callbacks.progressUpdate = [update](int percent) { (*update)(percent); };
    if (const auto end = MethodOf(host, "progress_end")) callbacks.progressEnd = [end] { (*end)(); };
    if (const auto cancelled = MethodOf(host, "cancelled")) {
        callbacks.cancelled = [cancelled] {
            const py::object answer = (*cancelled)();
            py::gil_scoped_acquire gil;
            return Truth(answer);
        };
    }
    if (const auto redraw = MethodOf(host, "redraw")) callbacks.redraw = [redraw] { (*redraw)(); };
    return callbacks;
}

TranslationOptions OptionsOf(bool updateAll, bool strict, bool filter, bool verbose) {
    TranslationOptions options;
    options.updateAll = updateAll ? 1 : 0;
    options.strict = strict ? 1 : 0;
    options.filter = filter ? 1 : 0;
    options.verbose = verbose ? 1 : 0;
    return options;
}

// The nodes arrive as C++ copies of the Python ones, so the run reaches Python only through the
// callbacks, and this is what allows it to go on without the GIL.
RunOutcome Translate(std::vector<FedNode> nodes, std::vector<std::string> materials,
                     const py::object& host, bool updateAll, bool strict, bool filter,
                     bool verbose, std::string materialDir) {
    FedRun run{std::move(nodes), std::move(materials), std::move(materialDir),
               OptionsOf(updateAll, strict, filter, verbose)};
    HostCallbacks callbacks = CallbacksOf(host);
    SetMaterial setMaterial;
    // Stays empty without the method; FedScene tests for that before it reports a material.
    if (const auto set = MethodOf(host, "set_material"))
        setMaterial = [set](std::size_t node, std::size_t material) { (*set)(node, material); };
    // Released only now, after the last lookup on host. It is taken back when this function
    // returns, before pybind11 turns the outcome into a Python object or a C++ exception into a
    // Python one.
    py::gil_scoped_release release;
    return TranslateFedScene(run, std::move(callbacks), std::move(setMaterial));
}

// Unlike Translate, this takes no update_all and no strict; they are fixed at false and true.
DrawingResult Import(std::string drawing, std::string output, const py::object& host,
                     std::string table, std::string materials, std::string layers,
                     std::string units, std::string merge, double smooth, bool filter,
                     bool verbose) {
    // The values go in by position, in the order DrawingRequest declares its fields: drawing,
    // table, materials, layers, units, merge, smoothDegrees, output, options. Two strings that
    // change places still compile, so a change to the struct's order must be made here too.
    DrawingRequest request{std::move(drawing), std::move(table), std::move(materials),
                           std::move(layers), std::move(units), std::move(merge), smooth,
                           std::move(output), OptionsOf(false, true, filter, verbose)};
    HostCallbacks callbacks = CallbacksOf(host);
    py::gil_scoped_release release;
    return ImportDrawing(request, std::move(callbacks));
}

// Text taken from the table goes through Text in each property, since a plain def_readonly on a
// std::string raises on bytes that are not UTF-8.
void BindTable(py::module_& m) {
    py::class_<tabletools::Diagnostic>(m, "Problem",
                                       "A finding about a table, as chromabind check reports it")
        .def_readonly("line", &tabletools::Diagnostic::line, "1-based; 0 for the file as a whole")
        .def_property_readonly(
            "kind", [](const tabletools::Diagnostic& d) { return KindName(d.kind); },
            "what the finding is: \"EmptyLine\", \"DuplicateNumber\", ...")
        .def_property_readonly(
            "severity", [](const tabletools::Diagnostic& d) { return tabletools::WordOf(d.severity); },
            "\"error\" (the run asks or stops), \"warning\" or \"note\"")
        .def_readonly("aci", &tabletools::Diagnostic::aci)
        .def_property_readonly(
            "text", [](const tabletools::Diagnostic& d) { return Text(tabletools::MessageOf(d)); },
            "the message")
        .def_property_readonly(
            "report",
            [](const tabletools::Diagnostic& d) { return Text(tabletools::FormatDiagnostic(d)); },
            "the lines chromabind check prints: FILE:LINE: severity: message, and its notes")
        .def("__repr__", [](const tabletools::Diagnostic& d) {
            return Text("<Problem line " + std::to_string(d.line) + " " + KindName(d.kind) + ">");
        });

    // Both name properties come from the same bytes. A name holding the single byte 0xE9 reads as
    // U+FFFD in name and keeps that byte in raw_name, so two names that differ can look alike in
    // name; compare raw_name.
    py::class_<TableDefinition>(m, "Definition", "A definition the run keeps")
        .def_readonly("aci", &TableDefinition::aci)
        .def_property_readonly("name", [](const TableDefinition& d) { return Text(d.name); })
        .def_property_readonly("raw_name",
                               [](const TableDefinition& d) { return py::bytes(d.name); },
                               "the name's bytes, as the run compares them")
        .def_readonly("line", &TableDefinition::line);

    // Each access to definitions or problems converts the vector into a new Python list, so
    // changing that list leaves the Table as it was.
    py::class_<TableRead>(m, "Table", "A table file as the run reads it")
        .def_readonly("definitions", &TableRead::definitions)
        .def_readonly("reading_errors", &TableRead::readingErrors,
                      "pieces without a TAB, the count the run asks about")
        .def_property_readonly("problems", [](const TableRead& t) { return t.check.diagnostics; })
        .def_property_readonly("errors", [](const TableRead& t) { return t.check.errors; })
        .def_property_readonly("warnings", [](const TableRead& t) { return t.check.warnings; });

    // The guard spans only ReadTable itself: pybind11 converts path before it and the result after
    // it, with the GIL held. ReadTable must therefore not touch Python objects.
    m.def("read_table", &ReadTable, py::arg("path"),
          "Reads an ACI Material Table with the run's rules; every problem as data",
          py::call_guard<py::gil_scoped_release>());
}

void BindMatching(py::module_& m) {
    // Packed checks the channels first, so a colour out of range raises ValueError, while 0 means
    // a valid colour that matched nothing.
    m.def(
        "match_aci",
        [](const Rgb& colour, bool strict, bool filter) {
            return AciFilter::MatchAci(Packed(colour), strict, filter);
        },
        py::arg("colour"), py::arg("strict") = true, py::arg("filter") = true,
        "The ACI number of an (r, g, b) colour, 0 to 255 a channel; 0 when none matched");
    m.def(
        "aci_colour",
        [](int aci, bool filter) {
            // Number 0 is accepted here, though an aci of 0 in a Node means that the number is not
            // known.
            if (aci < 0 || aci > 255)
                throw py::value_error("ACI numbers are 0 to 255, got " + std::to_string(aci));
            const AciFilter::PaletteEntry& entry = AciFilter::Entry(aci);
            return Channels(static_cast<PackedColor>(filter ? entry.filteredPacked : entry.packed));
        },
        py::arg("aci"), py::arg("filter") = true,
        "The (r, g, b) colour of an ACI number in the palette the run matches against");
}

void BindRun(py::module_& m) {
    py::class_<FedNode>(m, "Node", "A node of the scene the run goes over")
        .def(py::init([](std::string name, long parent, bool geometry, bool renders, const Rgb& wire,
                         int aci, long material) {
                 // Filled by position, in FedNode's field order. Only wire is checked here; parent
                 // and material need the whole list and the library, so FedScene's constructor
                 // checks them, and aci with them.
                 return FedNode{std::move(name), parent, geometry, renders, Packed(wire), aci,
                                material};
             }),
             py::arg("name"), py::arg("parent") = -1, py::arg("geometry") = true,
             py::arg("renders") = true, py::arg("wire") = Rgb{0, 0, 0}, py::arg("aci") = 0,
             py::arg("material") = -1,
             "parent: an earlier node's position, -1 for the top; aci: 1 to 255 when known "
             "(the wire colour is then that number's), 0 when not; material: a position in "
             "the library, -1 for none")
        .def_readonly("name", &FedNode::name)
        .def_readonly("parent", &FedNode::parent)
        .def_readonly("aci", &FedNode::aci)
        .def_readonly("material", &FedNode::material)
        .def_property_readonly("wire", [](const FedNode& node) { return Channels(node.wire); });

    // A true reached_end alone does not mean a whole run: a cancelled one has it too, so
    // ImportDrawing tests both before it writes.
    py::class_<RunOutcome>(m, "RunResult", "How a translation run ended")
        .def_readonly("reached_end", &RunOutcome::reachedEnd,
                      "true when the run reached its end, a cancel included")
        .def_readonly("cancelled", &RunOutcome::cancelled)
        .def_readonly("handled_before_cancel", &RunOutcome::handledBeforeCancel)
        .def_readonly("collected", &RunOutcome::collected, "the nodes the run went over")
        .def_readonly("assigned", &RunOutcome::assigned, "the materials the run set");

    // The names are matched to Translate's parameters by position, so their order must follow its
    // signature; two bools exchanged would still compile.
    m.def("translate", &Translate, py::arg("nodes"), py::arg("materials"), py::arg("host"),
          py::arg("update_all") = false, py::arg("strict") = true, py::arg("filter") = true,
          py::arg("verbose") = true, py::arg("material_dir") = std::string(),
          "The plug-in's run over nodes with the library materials (names). The host's "
          "methods, each optional: choose_table(initial_dir) -> path or \"\", ask(text) -> "
          "bool, show_error(text), show_info(text), note(text), progress_start(title), "
          "progress_update(percent), progress_end(), cancelled() -> bool, redraw(), "
          "set_material(node, material). Runs without the GIL; an exception of a method "
          "ends the run and is raised when it is over.");

    // Three endings can be told apart: written is true; error says why reading or writing failed;
    // or neither is set, and run shows that the translation stopped early or was cancelled.
    py::class_<DrawingResult>(m, "DrawingResult", "How a drawing was made into glTF")
        .def_readonly("written", &DrawingResult::written)
        .def_property_readonly("table", [](const DrawingResult& r) { return Text(r.table); },
                               "the table the run used; empty when there was no run")
        .def_readonly("run", &DrawingResult::run)
        .def_property_readonly("error", [](const DrawingResult& r) { return Text(r.error); })
        .def_property_readonly("skipped", [](const DrawingResult& r) { return Text(r.skipped); })
        .def_property_readonly("notes", [](const DrawingResult& r) {
            // Built by hand, because pybind11's conversion of a vector of strings decodes strictly
            // and would raise on a note with bytes that are not UTF-8.
            py::list notes;
            for (const std::string& note : r.notes) notes.append(Text(note));
            return notes;
        }, "what the reader assumed, one line each")
        .def_property_readonly("tiles", [](const DrawingResult& r) {
            py::dict tiles;
            // Materials of equal name share one key, and the last one's size stays. A texture
            // without a size of its own shows as (1.0, 1.0).
            for (const TextureTile& tile : r.tiles) tiles[Text(tile.material)] = py::make_tuple(tile.width, tile.height);
            return tiles;
        }, "of each textured material of the library: (width, height) of one tile, in metres");
    m.def("box_uvs", &BoxTextureCoordinates, py::arg("corners"), py::arg("face_sizes"), py::arg("width"),
          py::arg("height"),
          "u, v of each corner of faces as the glTF writer projects a texture of width by height "
          "metres: corners x, y, z in metres (Z up), face_sizes the corners of each face; v runs "
          "downwards, as in glTF");
    // The same text that ImportDrawing puts in its message for an unknown unit.
    m.def("unit_symbols", [] { return scene::UnitSymbols(); },
          "The units import_drawing takes, as \"mm, cm, m, ...\"");

    // These follow Import's parameters, whose order is not DrawingRequest's: output is second here
    // and next to last there.
    m.def("import_drawing", &Import, py::arg("drawing"), py::arg("output"), py::arg("host"),
          py::arg("table") = std::string(), py::arg("materials") = std::string(),
          py::arg("layers") = std::string(), py::arg("units") = std::string(),
          py::arg("merge") = std::string("layer"), py::arg("smooth") = 0.0,
          py::arg("filter") = true, py::arg("verbose") = true,
          "Reads a DXF drawing, translates it with table (by default the .aci beside it) and "
          "writes output (.glb or .gltf), as chromabind translate --output does, with the "
          "Layer Material Table layers when given; the host as "
          "for translate. Without a table the drawing is written without materials; a run "
          "that stops early or is cancelled writes nothing.");
}

}  // namespace

}  // namespace pymodule

// The name _core must equal the extension file's module name, since Python looks for the init
// function PyInit__core on import.
PYBIND11_MODULE(_core, m) {
    m.doc() = "The Chromabind core: ACI matching, the material table and the translation run";
    pymodule::BindMatching(m);
    pymodule::BindTable(m);
    pymodule::BindRun(m);
}
