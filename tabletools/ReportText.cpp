/*
 * Puts findings and table drafts into the English sentences that the table tools print. A
 * finding's text is chosen by its kind: sentences about the file, the scene or a whole piece come
 * first, and the remaining kinds go on to the wording for definitions, which asks the layer
 * wording before its own when the table is a layer table. The helpers return fragments that bring
 * their own leading space, comma or semicolon, so they can be joined without checks, and an empty
 * fragment means there is nothing to add. Byte positions count from 1, which leaves 0 free to mean
 * that there is none. The draft reports work from the draft and scene instead, and end with a
 * summary line. Nothing here prints: callers get strings that they write out themselves.
 */
#include "tabletools/ReportText.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "layertable/LayerPattern.h"
#include "tabletools/SceneNodes.h"
#include "tabletools/TableReading.h"
#include "tabletools/Wording.h"
#include "text/Hex.h"
#include "translate/TableFile.h"

namespace tabletools {

namespace {

using K = DiagnosticKind;

// These two constants are built at run time in the order they stand in, and kTooLong reads
// kPieceSizeText, so this one has to stay first.
const std::string kPieceSizeText = std::to_string(translate::table_file::kPieceSize);
const std::string kTooLong =
    "line is longer than the " + kPieceSizeText + " bytes the run reads at once";

std::string Number(long long value) { return std::to_string(value); }

// Both ends are included, so a range from 132 to 140 covers nine bytes.
std::string RangeText(const ByteRange& bytes) {
    return "bytes " + Number(static_cast<long long>(bytes.first)) + " to " +
           Number(static_cast<long long>(bytes.last));
}

std::string ByteText(std::size_t byte) { return "byte " + Number(static_cast<long long>(byte)); }

// A piece is cut after the run's buffer, or, past the first, right before it.
std::size_t CutAfter(const ByteRange& piece) {
    // A range that starts at byte 1 is the line's first piece, so the cut lies at its end; its
    // last byte is not used for that, as RangeOf leaves out a CR at the end of the piece. A later
    // piece that starts at byte 132 was cut after byte 131.
    return piece.first == 1 ? translate::table_file::kPieceSize : piece.first - 1;
}

// MissingTab and CsvLine share this opening; only the word for the second field depends on the
// table.
std::string NoTabText(const Diagnostic& d) {
    return std::string("no TAB between the material name and the ") +
           (d.table == TableKind::Aci ? "number" : "layer");
}

// Wraps the message of each kind that PieceWithoutTab adds, so the closing words mark just the
// pieces that are counted in readingErrors. A piece read as a line of its own has a TAB and does
// not come through here.
std::string ReadingError(const Diagnostic& d, const std::string& what) {
    std::string text = what;
    // For these kinds, at is the place of a zero byte with a TAB somewhere after it. A line of
    // "ab", a zero byte and a TAB gives 3, and without this addition the reader would be told of a
    // missing TAB that an editor shows.
    if (d.at != 0) {
        text += "; the TAB after the zero byte at " + ByteText(d.at) +
                " is not seen, as the run reads a line only up to a zero byte";
    }
    return text + " (a reading error)";
}

// The text in last stands only between the final two parts: a, b and c with " and " give "a, b and
// c", while a single part comes back unchanged and no parts give an empty text.
std::string Joined(const std::vector<std::string>& parts, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? last : ", ";
        text += parts[i];
    }
    return text;
}

// The labels may be fewer than the nodes or layers they stand for, and count holds the full
// number: 12 with 5 labels ends in " and 7 more". The comparison also keeps the unsigned
// subtraction from wrapping around.
std::string ListText(const NodeList& nodes) {
    std::string text = Joined(nodes.labels, ", ");
    if (nodes.count > nodes.labels.size())
        text += " and " + Number(static_cast<long long>(nodes.count - nodes.labels.size())) + " more";
    return text;
}

// The parts are verb phrases that follow the material's name in the OddName message, so a new one
// has to read on from "material name ... of ACI 5". With no oddity set the result is empty.
std::string OdditiesText(const NameOddities& oddities) {
    std::vector<std::string> parts;
    if (oddities.startsWithSpace) parts.emplace_back("starts with a space");
    if (oddities.endsWithSpace) parts.emplace_back("ends with a space");
    if (oddities.crAt != 0)
        parts.push_back("holds a CR at " + ByteText(oddities.crAt) + ", not at the line end");
    if (oddities.unprintableAt != 0) {
        // A byte takes four characters, as in 0x07, and the closing zero a fifth, so the buffer
        // has room to spare.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", oddities.unprintable);
        parts.push_back("holds byte " + std::string(hex) + " at " + ByteText(oddities.unprintableAt) +
                        ", which is not printable text");
    }
    return Joined(parts, " and ");
}

// Several bits can be set at once, and their reasons are then joined in one pair of brackets. The
// leading space belongs to the result, so that without a reason no stray space follows the
// question mark in SuggestionText.
std::string FixesText(unsigned fixes) {
    std::vector<std::string> parts;
    if (fixes & kFixUtf8Mark) parts.emplace_back("the byte-order mark in front is part of the name");
    if (fixes & kFixQuotes) parts.emplace_back("the quotes are part of the name");
    if (fixes & kFixWindows1252)
        parts.emplace_back(
            "the table is in the Windows code page, Windows-1252, and the scene in UTF-8");
    return parts.empty() ? std::string() : " (" + Joined(parts, " and ") + ")";
}

std::string SuggestionText(const Diagnostic& d) {
    if (!d.suggestion) return {};
    return "; did you mean " + Quoted(*d.suggestion) + "?" + FixesText(d.fixes);
}

// The closing advice is the same for both kinds of evidence; byMark only decides whether the mark
// or the zero bytes are named as what gave the encoding away.
std::string WideTextMessage(const Diagnostic& d) {
    return std::string("the file is ") + NameOf(d.wide.encoding) + " text, as its " +
           (d.wide.byMark ? "byte-order mark shows" : "zero bytes show") +
           ": the run reads single bytes and each line only up to its first zero byte, so no "
           "line reads as written; save the table as UTF-8 without a byte-order mark, or as ANSI";
}

// An ACI of 0 means here that no number was taken, because strict matching skipped the nodes.
// Otherwise it is the nearest number: three nodes with ACI 5 read "its 3 nodes ... take the
// nearest, ACI 5".
std::string InexactColourText(const Diagnostic& d) {
    const bool one = d.nodes.count == 1;
    const std::string nodes =
        (one ? "node " : "its " + Number(static_cast<long long>(d.nodes.count)) + " nodes ") +
        ListText(d.nodes);
    // The node text follows the verb in the first form and is the subject in the second, so only
    // the second has to choose between "takes" and "take".
    const std::string what = d.aci == 0 ? ", so strict matching skips " + nodes
                                        : "; " + nodes + (one ? " takes" : " take") +
                                              " the nearest, ACI " + Number(d.aci);
    return "wire colour " + text::HexColour(d.colour) + " is not in " +
           (d.filtered ? "the filtered palette" : "the plain palette") + what;
}

// Why a name of a drawing's library may not be as the table has it.
const std::string kLibraryFromTable =
    "the drawing's material library takes its names from this table";

// For names that are not UTF-8, the suggestion holds the name as read in Windows-1252, and is
// worded as a reading of the bytes rather than as a "did you mean" question.
std::string Windows1252Reading(const Diagnostic& d) {
    return d.suggestion ? "; read as Windows-1252 (\"ANSI\") it is " + Quoted(*d.suggestion) : "";
}

// What a definition's material is for: its ACI number, or its layer pattern.
std::string OwnerText(const Diagnostic& d);

// NameNotInLibrary continues this sentence with ", which is not in ...", so it must stay a full
// clause without a closing mark.
std::string EmptyNameText(const Diagnostic& d) {
    return (d.table == TableKind::Aci ? "" : "the line for ") + OwnerText(d) +
           " has an empty material name";
}

// A pattern with wildcards can match several layers and gets the plural. For an ACI table the
// pattern is not looked at, and for a layer table the number is not.
std::string OwnerText(const Diagnostic& d) {
    if (d.table == TableKind::Aci) return "ACI " + Number(d.aci);
    return (layertable::HasWildcards(d.pattern) ? "layers " : "layer ") + Quoted(d.pattern);
}

std::string PatternText(const Diagnostic& d) { return "layer pattern " + Quoted(d.pattern); }

// The message of a finding about a layer table's pattern, without its place.
std::string LayerText(const Diagnostic& d) {
    // A kind without a case here gives an empty text, which DefinitionText takes as the sign to
    // use the wording both tables share. A new layer message therefore needs its case here, and
    // must not be empty.
    switch (d.kind) {
        case K::EmptyLayerPattern:
            return "no layer after the TAB: the line matches only a layer without a name, which "
                   "drawings do not have";
        case K::LayerLineShadowed:
            return PatternText(d) + " is never used: every layer it matches, line " +
                   Number(d.firstLine) + " matches first";
        // The word "them" means the layers of the finding this one is attached to, so the sentence
        // only makes sense printed beneath it.
        case K::FirstDefinition:
            return PatternText(d) + " of material " + Quoted(d.text) + " matches them first";
        case K::LayerPatternUnmatched:
            return PatternText(d) + " matches no layer of the translatable nodes of " + d.sceneFile;
        case K::LayerLineOutrun:
            return PatternText(d) + " is never used on " + d.sceneFile +
                   ": earlier lines match " + (d.layers.count == 1 ? "its layer " : "its layers ") +
                   ListText(d.layers) + " first";
        default: return {};
    }
}

// The message of a finding about a piece's definition, without its place.
std::string DefinitionText(const Diagnostic& d) {
    // The layer wording has to be tried first, because FirstDefinition has a case in both places
    // and the shared one speaks of an ACI number. Kinds such as EmptyName come back empty and go
    // on to the switch below, where OwnerText names the pattern. The two CR kinds read the same
    // for both tables and go there directly.
    if (d.table == TableKind::Layer && d.kind != K::StrayCr && d.kind != K::CrHidesLines) {
        std::string text = LayerText(d);
        if (!text.empty()) return text;
    }
    const std::string aci = Number(d.aci);
    const std::string owner = OwnerText(d);
    switch (d.kind) {
        case K::StrayCr:
        case K::CrHidesLines:
            // CheckStrayCr stores what follows the CR in text, and it is empty for StrayCr. For
            // "Brick", a TAB, "1" and then CR CR LF, the line end takes one CR and the other is
            // reported at byte 8 with nothing after it.
            return "CR at " + ByteText(d.at) + " is not at the line end" +
                   (d.text.empty() ? std::string()
                                   : ": the run ends lines at LF only, so " + Quoted(d.text) +
                                         " after it is not read as a line");
        case K::NumberWithoutDigits: {
            // An empty text counts as blank too, since the search then finds no other character. A
            // text such as "abc" is quoted instead, so the reader sees what stood in place of the
            // number.
            const bool blank = d.text.find_first_not_of(" \r") == std::string::npos;
            return (blank ? "no number after the TAB" : Quoted(d.text) + " has no digits") +
                   ": it reads as 0 and defines entry 0, which no node uses";
        }
        case K::TextAfterNumber:
            return "number " + Quoted(d.text) + " reads as " + aci +
                   ": the text after its digits is ignored";
        case K::NumberOutOfRange:
            // The field is quoted only when it is not written just like its value: "300" gives
            // "ACI number 300 is outside 0 to 255", while "0300" gives "number ... reads as 300,
            // outside 0 to 255". The comma or the verb comes from the chosen half, so the common
            // ending fits both.
            return (d.text == aci ? "ACI number " + aci + " is"
                                  : "number " + Quoted(d.text) + " reads as " + aci + ",") +
                   " outside 0 to 255; the run asks \"Invalid index " + aci +
                   " specified\" and ignores the line";
        case K::DuplicateNumber:
            // Here firstLine is the line whose definition the run keeps; the finding's own line is
            // the one that is ignored.
            return "ACI " + aci + " is already defined on line " + Number(d.firstLine) +
                   "; the run asks \"Material index " + aci +
                   " already defined\" and ignores this line";
        case K::FirstDefinition:
            return "the first definition of ACI " + aci + ", " + Quoted(d.text) +
                   ", is the one the run keeps";
        case K::EntryZeroUnused: return "ACI 0 is used by no node: wire colours match 1 to 255 only";
        case K::EmptyName: return EmptyNameText(d);
        case K::QuotedName:
            return "material name " + Quoted(d.text) + " of " + owner +
                   " is in double quotes, which the run keeps as part of the name; remove them";
        case K::NameNotUtf8:
            return "material name " + Quoted(d.text) + " of " + owner +
                   " is not UTF-8, in which scene files and drawings name materials" +
                   Windows1252Reading(d);
        case K::LibraryNameNotUtf8:
            // Unlike NameNotUtf8, this is about a library that takes its names from the table
            // itself, so the advice is to save the table anew: the name cannot be matched to a
            // better spelling elsewhere.
            return "material name " + Quoted(d.text) + " of " + owner + " is not UTF-8, but " +
                   kLibraryFromTable + ", and scene files and glTF hold UTF-8 text only" +
                   Windows1252Reading(d) + ": save the table as UTF-8";
        case K::LibraryNameWithMark:
            return "the file starts with a UTF-8 byte-order mark, and " + kLibraryFromTable +
                   ": material " + Quoted(d.text) + " of " + owner +
                   " would begin with the mark; save the table without it";
        case K::OddName:
            return "material name " + Quoted(d.text) + " of " + owner + " " +
                   OdditiesText(d.oddities);
        case K::NameNotInLibrary:
            // An empty name has nothing to quote, so the sentence is then built on the one for
            // empty names: "ACI 5 has an empty material name, which is not in the material library
            // of ...".
            return (d.text.empty() ? EmptyNameText(d) + ", which"
                                   : "material " + Quoted(d.text) + " of " + owner) +
                   " is not in the material library of " + d.sceneFile + SuggestionText(d);
        default: return {};
    }
}

// Gives the sentence without file, line or severity, which AppendLine puts in front;
// FormatBindingHint uses it bare. A kind that has no case here, in DefinitionText or in LayerText
// ends up with an empty message, so a new kind needs a case in one of them.
std::string MessageOf(const Diagnostic& d) {
    switch (d.kind) {
        case K::CannotOpen:
            // The error number is kept in the finding, as errno may have changed by the time the
            // text is made. The result of strerror is copied into the string at once, so a later
            // call cannot alter it.
            return std::string("cannot open the file (") + std::strerror(d.error) +
                   (d.table == TableKind::Aci ? "); the run stops: \"Error opening file!\""
                                              : "); the command stops");
        case K::ReadFailed: return "reading the file failed; the run sees only what came before";
        case K::ByteOrderMark:
            return "the file starts with a UTF-8 byte-order mark, which becomes part of the first "
                   "name; save without it";
        case K::WideText: return WideTextMessage(d);
        case K::EmptyLine: return ReadingError(d, "empty line");
        case K::MissingTab: return ReadingError(d, NoTabText(d));
        case K::CsvLine:
            return ReadingError(d, NoTabText(d) + ", but a " +
                                       (d.separator == ';' ? "semicolon" : "comma") +
                                       ": the line looks like CSV; save the table with TABs as "
                                       "separators");
        // This happens when the text of a line just fills the pieces before its line end. With
        // pieces of 131 bytes, a line of 131 bytes and an LF leaves the LF alone in a second
        // piece, which has no TAB and so counts as a reading error.
        case K::LineEndAlone:
            return ReadingError(d, kTooLong +
                                       " only by its line end, which is read as a piece of its own");
        case K::PieceWithoutTab:
            return ReadingError(d, kTooLong + ": it is cut after " + ByteText(CutAfter(d.bytes)) +
                                       ", and " + RangeText(d.bytes) + " have no TAB");
        // The later piece does hold a TAB, so it is handed on as a definition and is no reading
        // error. Its cut is worded as in PieceWithoutTab.
        case K::PieceReadAsLine:
            return kTooLong + ": it is cut after " + ByteText(CutAfter(d.bytes)) + ", and " +
                   RangeText(d.bytes) + " are read as a line of their own";
        // The number is that of findings already made when the reading stopped; this finding comes
        // on top of them.
        case K::TooManyFindings:
            return "the check stops here, after " + Number(static_cast<long long>(kMostFindings)) +
                   " findings: fix those and check again";
        case K::EmptyLibrary: return "the run stops: \"No material defined in scene library!\"";
        case K::NoTranslatableNodes: return "the run stops: \"No translatable nodes in the scene!\"";
        case K::NumberNotDefined:
            // The verb follows the full count of nodes, not the number of labels that ListText
            // shows.
            return "ACI " + Number(d.aci) + " is not defined, yet " +
                   CountOf(static_cast<long long>(d.nodes.count), "node", "nodes") + " of " +
                   d.sceneFile + (d.nodes.count == 1 ? " maps" : " map") + " to it: " +
                   ListText(d.nodes);
        case K::InexactColour: return InexactColourText(d);
        case K::LayersWithoutLine:
            return CountOf(static_cast<long long>(d.layers.count), "layer has", "layers have") +
                   " no line, so " + (d.layers.count == 1 ? "its" : "their") +
                   " nodes take the ACI table's materials: " + ListText(d.layers);
        default:
            // A definition in a later piece of a long line says which bytes it is.
            return (d.bytes.Empty() ? std::string() : RangeText(d.bytes) + ": ") + DefinitionText(d);
    }
}

// The switch has no default, so that a compiler which checks switches over enums can point out a
// severity added later. The return after it serves a value outside the enum, which is shown as an
// error rather than passed over.
const char* WordOf(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return "error";
}

void AppendLine(std::string& out, const Diagnostic& diagnostic) {
    out += diagnostic.file;
    // A finding about the whole file or the scene has no line number above 0, and the number is
    // then left out together with its colon.
    if (diagnostic.line > 0) out += ":" + Number(diagnostic.line);
    out += ": ";
    out += WordOf(diagnostic.severity);
    out += ": ";
    out += MessageOf(diagnostic);
    out += '\n';
}

// Why a name or a layer cannot stand in a line; field: what stands after the TAB.
std::string UnwritableText(Unwritable unwritable, const std::string& name, const std::string& field) {
    // Each text continues a sentence that has just named the material or layer, and callers add ",
    // so it cannot be written ..." after it.
    switch (unwritable) {
        case Unwritable::HoldsTab: return "holds a TAB, which would end the name";
        case Unwritable::HoldsLineEnd: return "holds a line end";
        case Unwritable::HoldsZeroByte: return "holds a zero byte, where the run stops reading a line";
        case Unwritable::TooLong:
            // The length is worked out from both fields, which is why field is passed in although
            // the other cases do not use it.
            return "would make a line of " +
                   Number(static_cast<long long>(LineLength(name, field))) +
                   " bytes, more than the " + kPieceSizeText + " the run reads at once";
        case Unwritable::HoldsWildcard: return "holds * or ?, which would match other layers too";
        case Unwritable::No: break;
    }
    return {};
}

// Gives the name with its count of nodes and a list of them in brackets, the unit from which the
// line of competing materials is put together.
std::string OnNodes(const scene::Scene& scene, const MaterialUse& use) {
    return Quoted(use.name) + " on " +
           CountOf(static_cast<long long>(use.nodes.size()), "node", "nodes") + " (" +
           ListText(ListNodes(scene, use.nodes)) + ")";
}

// field: what stands after the line's TAB; what: "number" or "layer".
void AppendDraftLine(std::string& out, const scene::Scene& scene, const std::string& prefix,
                     const Proposal& line, const std::string& field, const char* what) {
    // A line without uses has nothing to report, and front() below needs at least one. A writable
    // name with a single use also adds no text, so the report speaks only of lines that need a
    // decision.
    if (line.uses.empty()) return;
    const MaterialUse& first = line.uses.front();
    const bool writable = line.unwritable == Unwritable::No;
    if (!writable) {
        out += prefix + "material name " + Quoted(first.name) + " " +
               UnwritableText(line.unwritable, first.name, field) +
               ", so it cannot be written as a table line; the name is left empty\n";
    }
    // From two uses on, the reader has to choose, so the first is set against the others. It is
    // called "proposed" only if it could be written; otherwise the name was left empty, and it is
    // merely the "most used" one.
    if (line.uses.size() < 2) return;
    out += prefix + (writable ? "proposed " : "most used ") + OnNodes(scene, first) +
           "; also on this " + what + ":";
    for (std::size_t i = 1; i < line.uses.size(); ++i)
        out += (i > 1 ? ", " : " ") + OnNodes(scene, line.uses[i]);
    out += '\n';
}

// Lines with an empty name are gathered for the reader to fill in. Entries 3 and 7 give "; names
// to fill in for ACI 3, 7", where the first brings a space and the later ones a comma.
std::string DraftSummary(const std::string& sceneFile, const TableDraft& draft) {
    std::string unnamed;
    for (const DraftLine& line : draft.lines) {
        if (!line.name.empty()) continue;
        unnamed += (unnamed.empty() ? " " : ", ") + Number(line.aci);
    }
    std::string out = sceneFile + ": " +
                      CountOf(static_cast<long long>(draft.lines.size()), "ACI number",
                              "ACI numbers") +
                      " drafted";
    if (!unnamed.empty()) out += "; names to fill in for ACI" + unnamed;
    return out + '\n';
}

}  // namespace

// Notes follow their finding in the order they are stored, and go one level deep: notes attached
// to a note are not printed.
std::string FormatDiagnostic(const Diagnostic& diagnostic) {
    std::string out;
    AppendLine(out, diagnostic);
    for (const Diagnostic& note : diagnostic.notes) AppendLine(out, note);
    return out;
}

std::string FormatBindingHint(const std::vector<Diagnostic>& suggested,
                              const std::string& tableFile, const std::string& sceneFile,
                              const std::string& materialsFile) {
    // Returning early for an empty list is what lets front() be used below, and keeps size() - 1
    // from wrapping around.
    if (suggested.empty()) return {};
    // The first finding decides for the whole list whether the command gets --layers, so all the
    // findings passed in must be about the same kind of table.
    const bool layers = suggested.front().table == TableKind::Layer;
    const std::string check = "\"chromabind check " + std::string(layers ? "--layers " : "") +
                              tableFile + " --scene " + sceneFile +
                              (materialsFile.empty() ? "" : " --materials " + materialsFile) +
                              "\"";
    // Only the first finding is spelled out and the others are counted: three findings give "lists
    // this and 2 more names like it".
    const std::size_t more = suggested.size() - 1;
    std::string out = "chromabind: " + MessageOf(suggested.front());
    if (more == 0) return out + "; " + check + " tells more\n";
    return out + "; " + check + " lists this and " +
           CountOf(static_cast<long long>(more), "more name", "more names") + " like it\n";
}

std::string FormatCheckSummary(const std::string& tableFile, const TableCheck& check) {
    const std::string defined = check.table == TableKind::Aci
                                    ? CountOf(check.defined, "ACI number", "ACI numbers") + " defined"
                                    : CountOf(check.defined, "layer line", "layer lines");
    return tableFile + ": " + defined + ", " +
           CountOf(check.errors, "error", "errors") + ", " +
           CountOf(check.warnings, "warning", "warnings") + '\n';
}

// The lines that need a decision come first, then the nodes that got no line, then the summary,
// which is there even for an empty draft. The flag filtered changes only the name of the palette
// in the text.
std::string FormatDraftReport(const scene::Scene& scene, const std::string& sceneFile,
                              const TableDraft& draft, bool filtered) {
    std::string out;
    for (const DraftLine& line : draft.lines) {
        const std::string aci = Number(line.aci);
        std::string prefix = sceneFile;
        prefix += ": ACI " + aci + ": ";
        // The number is also passed as the field after the TAB, since its digits count towards the
        // length of a line that is too long.
        AppendDraftLine(out, scene, prefix, line, aci, "number");
    }
    if (!draft.unmatched.empty()) {
        const bool one = draft.unmatched.size() == 1;
        out += sceneFile + ": " +
               CountOf(static_cast<long long>(draft.unmatched.size()), "node gets", "nodes get") +
               " no line, as strict matching skips " + (one ? "its colour" : "their colours") +
               " outside the " + (filtered ? "filtered" : "plain") +
               " palette: " + ListText(ListNodes(scene, draft.unmatched)) + '\n';
    }
    return out + DraftSummary(sceneFile, draft);
}

// Follows the order of the ACI report, but gathers the unnamed layers within the loop, where the
// quoted layer is already at hand, and writes the summary itself.
std::string FormatLayerDraftReport(const scene::Scene& scene, const std::string& sceneFile,
                                   const LayerDraft& draft) {
    std::string out;
    std::string unnamed;
    for (const LayerDraftLine& line : draft.lines) {
        const std::string layer = Quoted(line.layer);
        std::string prefix = sceneFile;
        prefix += ": layer " + layer + ": ";
        // The plain layer is passed here, not the quoted one: it is the field as it would stand in
        // the table, and quotes would make the reported length wrong.
        AppendDraftLine(out, scene, prefix, line, line.layer, "layer");
        if (line.name.empty()) unnamed += (unnamed.empty() ? " " : ", ") + layer;
    }
    for (const auto& [layer, why] : draft.unwritableLayers) {
        // The layer takes the place of the name in this call, and the field stays empty because no
        // material is involved.
        out += sceneFile + ": layer " + Quoted(layer) + " " + UnwritableText(why, layer, {}) +
               ", so it cannot be written as a table line; its nodes get no line\n";
    }
    // These nodes cannot be reached by a layer table at all, so they are listed apart from those
    // whose layer exists but cannot be written.
    if (!draft.withoutLayer.empty()) {
        const bool one = draft.withoutLayer.size() == 1;
        out += sceneFile + ": " +
               CountOf(static_cast<long long>(draft.withoutLayer.size()), "node gets", "nodes get") +
               " no line, as " + (one ? "it lies" : "they lie") + " on no layer of a drawing: " +
               ListText(ListNodes(scene, draft.withoutLayer)) + '\n';
    }
    out += sceneFile + ": " + CountOf(static_cast<long long>(draft.lines.size()), "layer", "layers") +
           " drafted";
    if (!unnamed.empty()) out += "; names to fill in for" + unnamed;
    return out + '\n';
}

}  // namespace tabletools
