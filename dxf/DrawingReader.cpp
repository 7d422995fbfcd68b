// Walks the sections of a drawing in one pass: the header for the version and code page,
// the layer table, the blocks (kept, for the inserts), and the entities, which go into
// the scene as they are read.
#include <filesystem>
#include <new>

#include "dxf/Drawing.h"
#include "dxf/DrawingFile.h"
#include "dxf/DrawingUnits.h"
#include "dxf/EntityParser.h"
#include "dxf/GroupReader.h"
#include "dxf/SceneBuilder.h"
#include "text/Quoted.h"

namespace dxf {
namespace {

// Drawings from AutoCAD 2007 (AC1021) on hold UTF-8.
constexpr std::string_view kFirstUtf8Version = "AC1021";

// Bits of group 70, the first in a LAYER record, the second in a BLOCK.
constexpr int kLayerFrozen = 1;
constexpr int kBlockExternal = 4;

// The group as error messages show it: code and value, such as "62 5" for an integer, or the code
// alone for value types not handled here. A negative code stands for the end of the input.
std::string Describe(const Group& group) {
    if (group.code < 0) return "the end of the file";
    const std::string code = std::to_string(group.code);
    if (group.type == ValueType::String) return code + " " + text::Quoted(group.text);
    if (IsInteger(group.type)) return code + " " + std::to_string(group.integer);
    if (group.type == ValueType::Double) return code + " " + std::to_string(group.number);
    return "group " + code;
}

// ENDSEC counts here too; SectionEnds is what tells this proper end from the others, which mean
// that the section was never closed.
bool LeavesSection(const Group& group) {
    return group.code < 0 || group.Is(0, "ENDSEC") || group.Is(0, "SECTION") || group.Is(0, "EOF");
}

// Reads one drawing, once. The methods hand over through reader_.Current(): a record's method
// starts on its group 0 and stops on the next group 0, and a section's method stops on its ENDSEC.
// A method that breaks this makes its caller skip a record or loop on the same group. False means
// failure, with the details in whichever member found it.
class DrawingReader {
public:
    DrawingReader(ByteSource& source, const ReadOptions& options)
        : options_(options),
          reader_(source),
          scene_(std::make_unique<scene::Scene>()),
          parser_(reader_, drawing_),
          builder_(*scene_, drawing_, options, skipped_) {}

    DrawingReadResult Read(const std::string& fileName);

private:
    bool Sections();
    bool Header();
    // A section of records of one type, each read by read from its group 0 on.
    bool Records(std::string_view type, bool (DrawingReader::*read)());
    bool Table();
    bool LayerRecord();
    bool Block();
    bool Entities();
    bool SkipSection();
    // Past the groups of the current record or entity, to the next group 0.
    bool SkipGroups();
    // Current() ends the section; an error when it leaves the section otherwise.
    bool SectionEnds(bool& ends);
    bool Unexpected(const std::string& expected);
    bool Fail(ErrorKind kind, Place place, std::string message);
    std::string SectionEnd() const { return "0 ENDSEC to end the " + section_ + " section of " + sectionPlace_.Text(); }
    files::FileError FirstError() const;

    ReadOptions options_;
    GroupReader reader_;
    Drawing drawing_;
    // Stays empty when the header has no $INSUNITS or its number names no unit.
    std::optional<scene::LengthUnit> headerUnits_;
    std::vector<std::string> notes_;
    std::unique_ptr<scene::Scene> scene_;
    // Counts for the ENTITIES section, also handed to builder_; what a block skips is counted in
    // the block itself. Like scene_ and drawing_, it must be declared before builder_, which is
    // constructed from it.
    SkippedCounts skipped_;
    EntityParser parser_;
    SceneBuilder builder_;
    // Reused for each Parse call. Block() moves it away, so nothing may be assumed of its contents
    // when the next call begins.
    Entity entity_;
    // Name and place of the section being read, kept for the message when its ENDSEC is missing.
    std::string section_;
    Place sectionPlace_;
    // Only what this class finds wrong itself; the reader, parser and builder keep their own
    // errors.
    files::FileError error_;
};

// Returns false so that callers can report and leave in one statement.
bool DrawingReader::Fail(ErrorKind kind, Place place, std::string message) {
    error_.kind = kind;
    error_.place = place.Text();
    error_.detail = std::move(message);
    return false;
}

// When the reader has failed, its own error says more than a missing group would, so none is made
// here. Otherwise input that stops early is a syntax error and a wrong group a content error.
bool DrawingReader::Unexpected(const std::string& expected) {
    if (reader_.Error()) return false;
    const Group& group = reader_.Current();
    if (reader_.Ended()) return Fail(ErrorKind::Syntax, group.place, "the file ends early: expected " + expected);
    return Fail(ErrorKind::Content, group.place, "expected " + expected + ", found " + Describe(group));
}

bool DrawingReader::SkipGroups() {
    while (reader_.Next()) {
        if (reader_.Current().code == 0) return true;
    }
    // Next() also returns false at the end of the input. That is no failure here: the caller meets
    // the end as a group that leaves the section.
    return !reader_.Error();
}

// The return value says whether reading may go on, ends whether the section is complete. ENDSEC
// gives true and true, a further record true and false; SECTION, EOF or the end of the input fails
// with an error.
bool DrawingReader::SectionEnds(bool& ends) {
    const Group& group = reader_.Current();
    ends = group.Is(0, "ENDSEC");
    return ends || !LeavesSection(group) || Unexpected(SectionEnd());
}

// The reader comes first because the others draw on it: an input error can make them stop as well,
// and it is the cause to report.
files::FileError DrawingReader::FirstError() const {
    if (reader_.Error()) return reader_.Error();
    if (parser_.Error()) return parser_.Error();
    if (builder_.Error()) return builder_.Error();
    return error_;
}

// The scene is handed over only after Finish() succeeds, so a failed read leaves result.scene null
// and the result tests false. Moving the scene and notes out means that Read can serve only once.
DrawingReadResult DrawingReader::Read(const std::string& fileName) {
    DrawingReadResult result;
    if (Sections() && builder_.Finish()) {
        result.scene = std::move(scene_);
        result.skipped = skipped_;
        result.unitless = !options_.units && !headerUnits_;
        // The caller's unit wins over the header's, and metres are the last resort. Only that last
        // case is marked unitless, so a header that says metres can be told from none.
        result.scene->SetUnits(options_.units ? options_.units : headerUnits_ ? headerUnits_ : scene::LengthUnit::Metres);
        result.notes = std::move(notes_);
        return result;
    }
    result.error = FirstError();
    result.error.file = fileName;
    return result;
}

// Succeeds only at EOF. Each section method leaves Current() on its ENDSEC, and the Next() at the
// end of the loop moves on to the following SECTION or EOF.
bool DrawingReader::Sections() {
    if (!reader_.Next()) return Unexpected("0 SECTION");
    for (;;) {
        const Group& group = reader_.Current();
        if (group.Is(0, "EOF")) return true;
        if (!group.Is(0, "SECTION")) return Unexpected("0 SECTION or 0 EOF");
        sectionPlace_ = group.place;
        reader_.Next();
        if (reader_.Current().code != 2) return Unexpected("the name of the section (group 2)");
        section_ = std::string(reader_.Current().text);
        const bool read = section_ == "HEADER"     ? Header()
                          : section_ == "TABLES"   ? Records("TABLE", &DrawingReader::Table)
                          : section_ == "BLOCKS"   ? Records("BLOCK", &DrawingReader::Block)
                          : section_ == "ENTITIES" ? Entities()
                                                   : SkipSection();
        if (!read) return false;
        if (!reader_.Next()) return Unexpected("0 EOF");
    }
}

// Group 9 names a variable and the groups after it hold its value, so the name is remembered until
// the next 9. The encoding is chosen after the loop, since it needs both version and code page, in
// whichever order they come.
bool DrawingReader::Header() {
    std::string variable;
    std::string version;
    std::string codePage;
    while (reader_.Next()) {
        const Group& group = reader_.Current();
        if (group.code == 0) break;
        if (group.code == 9) {
            variable = std::string(group.text);
        } else if (variable == "$ACADVER" && group.code == 1) {
            version = std::string(group.text);
        } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
            codePage = std::string(group.text);
        } else if (variable == "$INSUNITS" && group.code == 70) {
            headerUnits_ = UnitOfInsunits(group.Int());
        }
    }
    bool ends = false;
    if (!SectionEnds(ends)) return false;
    // A header holds no records, so a group 0 other than ENDSEC is an error here.
    if (!ends) return Unexpected(SectionEnd());
    // Compared as text: "AC1015" sorts before "AC1021" and uses the code page, "AC1032" sorts
    // after it and is UTF-8. A missing version is empty, sorts first and uses the code page too.
    const bool utf8 = version >= kFirstUtf8Version;
    drawing_.encoding = utf8 ? TextEncoding::Utf8() : TextEncoding::OfCodePage(codePage);
    if (!utf8 && !codePage.empty() && !TextEncoding::IsKnownCodePage(codePage)) {
        notes_.push_back("code page \"" + DecodeText(codePage, TextEncoding::OfCodePage("ANSI_1252")) +
                         "\" ($DWGCODEPAGE) is not known: its names are read as ANSI_1252");
    }
    return true;
}

bool DrawingReader::Records(std::string_view type, bool (DrawingReader::*read)()) {
    // Steps off the section's name. The next group must be the first record or ENDSEC.
    reader_.Next();
    for (;;) {
        bool ends = false;
        if (!SectionEnds(ends)) return false;
        if (ends) return true;
        if (!reader_.Current().Is(0, type)) return Unexpected("0 " + std::string(type) + " or 0 ENDSEC");
        if (!(this->*read)()) return false;
    }
}

bool DrawingReader::Table() {
    const Place place = reader_.Current().place;
    std::string name;
    while (reader_.Next() && reader_.Current().code != 0) {
        if (reader_.Current().code == 2) name = std::string(reader_.Current().text);
    }
    for (;;) {
        const Group& group = reader_.Current();
        // Moves past ENDTAB, so that Records finds the next TABLE or ENDSEC.
        if (group.Is(0, "ENDTAB")) return SkipGroups();
        if (LeavesSection(group) || group.Is(0, "TABLE"))
            return Unexpected("0 ENDTAB to end the table of " + place.Text());
        // Both tests are needed: other tables are passed over whole, and so are records of another
        // type in the LAYER table. Either branch moves to a new group 0, which keeps the loop
        // going.
        const bool read = name == "LAYER" && group.Is(0, "LAYER") ? LayerRecord() : SkipGroups();
        if (!read) return false;
    }
}

// Gathers the values first and applies them at the end, because the layer can be looked up only
// once its name is known. A second record for the same name overwrites all the values of the
// first.
bool DrawingReader::LayerRecord() {
    std::string name;
    bool named = false;
    int colour = 7;
    int flags = 0;
    std::optional<PackedColor> trueColor;
    while (reader_.Next()) {
        const Group& group = reader_.Current();
        if (group.code == 0) break;
        switch (group.code) {
            case 2:
                name = std::string(group.text);
                named = true;
                break;
            case 62: colour = group.Int(); break;
            case 70: flags = group.Int(); break;
            case 420: trueColor = TrueColourOf(group.integer); break;
            default: break;
        }
    }
    if (reader_.Error()) return false;
    // A record without a name is dropped without an error.
    if (!named) return true;
    Layer& layer = drawing_.LayerAt(drawing_.LayerIndex(name));
    // A negative colour is the layer's colour while the layer is off.
    layer.off = colour < 0;
    layer.colour = AciOfColour(colour);
    layer.frozen = (flags & kLayerFrozen) != 0;
    layer.trueColor = trueColor;
    return true;
}


// Reads the block's own groups up to the first group 0, registers the block, then parses entities
// into it until ENDBLK. They stay in the block and are not added to the scene here.
bool DrawingReader::Block() {
    const Place place = reader_.Current().place;
    std::string name;
    int flags = 0;
    Vec3 base;
    while (reader_.Next()) {
        const Group& group = reader_.Current();
        if (group.code == 0) break;
        switch (group.code) {
            case 2: name = std::string(group.text); break;
            case 70: flags = group.Int(); break;
            case 10: base.x = group.number; break;
            case 20: base.y = group.number; break;
            case 30: base.z = group.number; break;
            default: break;
        }
    }
    if (reader_.Error()) return false;
    if (name.empty()) return Fail(ErrorKind::Content, place, "a BLOCK without its name (group 2)");
    // Qualified because the method Block hides the type's name within the class. The pointer holds
    // while entities are added, as blocks keep their addresses.
    dxf::Block* block = drawing_.AddBlock(name);
    if (block == nullptr)
        return Fail(ErrorKind::Content, place, "block " + text::Quoted(DecodeText(name, drawing_.encoding)) + " is defined twice");
    block->base = base;
    block->externalReference = (flags & kBlockExternal) != 0;
    for (;;) {
        const Group& group = reader_.Current();
        if (group.Is(0, "ENDBLK")) return SkipGroups();
        if (LeavesSection(group) || group.Is(0, "BLOCK"))
            return Unexpected("0 ENDBLK to end block " + text::Quoted(block->name) + " of " + place.Text());
        const EntityParser::Outcome outcome = parser_.Parse(entity_, block->skipped);
        if (outcome == EntityParser::Outcome::Failed) return false;
        // Only geometry is stored; moving it spares a copy of its point lists.
        if (outcome == EntityParser::Outcome::Geometry) block->entities.push_back(std::move(entity_));
    }
}

// Unlike a block's entities, these go straight to the builder and are not kept, so memory for
// parsed entities does not grow with the section.
bool DrawingReader::Entities() {
    reader_.Next();
    for (;;) {
        bool ends = false;
        if (!SectionEnds(ends)) return false;
        if (ends) return true;
        const EntityParser::Outcome outcome = parser_.Parse(entity_, skipped_);
        if (outcome == EntityParser::Outcome::Failed) return false;
        if (outcome == EntityParser::Outcome::Geometry && !builder_.Add(entity_)) return false;
    }
}

// Hops from one group 0 to the next, ignoring what lies between, until ENDSEC. A section that is
// not closed is still an error, even though its contents are not used.
bool DrawingReader::SkipSection() {
    for (;;) {
        if (!SkipGroups()) return false;
        bool ends = false;
        if (!SectionEnds(ends)) return false;
        if (ends) return true;
    }
}

}  // namespace

DrawingReadResult ReadDrawing(ByteSource& source, const std::string& fileName, const ReadOptions& options) {
    // The limits bound what a drawing can make, yet a 32-bit process may run out sooner:
    // an error then, as for any drawing too large, not the end of the program.
    try {
        // The reader is a temporary: unwinding destroys it with its scene and blocks before the
        // handler runs, which frees memory for the error result.
        return DrawingReader(source, options).Read(fileName);
    } catch (const std::bad_alloc&) {
        DrawingReadResult result;
        result.error = files::FileError{ErrorKind::Limit, fileName, {},
                                        "not enough memory for the scene of the drawing", 0};
        return result;
    }
}

DrawingReadResult ReadDrawingText(std::string_view bytes, const std::string& fileName, const ReadOptions& options) {
    TextSource source(bytes);
    return ReadDrawing(source, fileName, options);
}

DrawingReadResult ReadDrawingFile(const std::string& path, const ReadOptions& options) {
    FileSource source;
    // Open returns 0 on success, otherwise the system's error number, which goes into the result.
    if (const int failure = source.Open(path); failure != 0) {
        DrawingReadResult result;
        result.error = files::SystemError(ErrorKind::Open, failure, path);
        return result;
    }
    DrawingReadResult result = ReadDrawing(source, path, options);
    if (result.scene) {
        std::error_code ec;
        // A relative path is resolved against the current folder: "plans/a.dxf" read in /work
        // gives /work/plans. If that fails, the folder is taken from the path as given, here
        // "plans"; the drawing itself still counts as read.
        std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
        if (ec) folder = std::filesystem::path(path).parent_path();
        result.scene->SetFolder(folder.string());
    }
    return result;
}

}  // namespace dxf
