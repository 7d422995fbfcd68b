/*
 * Reads an ACI table file into an array of definitions indexed by number, and records findings
 * about its number fields on the way. ReadTableFile lets the PieceChecker walk the file and hand
 * pieces to TableChecker::Define, which checks the number text first and then files the
 * definition. Both checkers work on the same TableReading, so it must outlive them. The first
 * definition of a number is kept, and later ones only produce findings.
 */
#include "tabletools/TableReading.h"

#include <string_view>
#include <utility>

#include "tabletools/Diagnostic.h"
#include "tabletools/PieceChecks.h"
#include "translate/TableFile.h"

namespace tabletools {

namespace {

using translate::table_file::Piece;
using K = DiagnosticKind;

// Text after the digits that is neither blank nor a comment after a second TAB.
bool HasTrailingText(const std::string& rest) {
    // Only the part up to the next TAB counts: " \tnote" has no trailing text, while " x\tnote"
    // has.
    const std::string field = rest.substr(0, rest.find('\t'));
    return field.find_first_not_of(' ') != std::string::npos;
}

// The definitions of an ACI table: an entry by number, the first definition of each.
class TableChecker {
public:
    TableChecker(PieceChecker& pieces, TableReading& reading, const std::string& fileName)
        : pieces_(pieces), reading_(reading), fileName_(fileName) {}

    void Define(const Piece& piece);

private:
    struct NumberField {
        // After the TAB, up to a second TAB or the line end.
        std::string text;
        bool hasDigits = false;
    };
    NumberField CheckNumberText(const Piece& piece);
    Diagnostic& Add(DiagnosticKind kind, const Piece& piece, ByteRange bytes) {
        return pieces_.Add(kind, piece, bytes);
    }

    PieceChecker& pieces_;
    TableReading& reading_;
    const std::string& fileName_;
};

TableChecker::NumberField TableChecker::CheckNumberText(const Piece& piece) {
    // A named copy, because field and digitsEnd point into it until the end of the method.
    const std::string text(piece.Text());
    const std::string body = WithoutLineEnd(text);
    const std::size_t tab = text.find('\t');
    const char* const field = text.c_str() + tab + 1;
    const char* digitsEnd = field;
    const int number = translate::table_file::ReadNumber(field, &digitsEnd);
    // For "Oak\t12\tnote" the TABs are at 3 and 6, so 6 - 3 - 1 = 2 characters are taken: "12".
    // Without a second TAB the length becomes huge and substr stops at the end of body.
    const std::string numberText = body.substr(tab + 1, body.find('\t', tab + 1) - tab - 1);

    // A stray CR has its own check, so the text after the digits is not reported a second time
    // when one is found.
    const bool strayCr = pieces_.CheckStrayCr(piece);
    if (digitsEnd == field) {
        Add(K::NumberWithoutDigits, piece, LaterPiece(piece)).text = numberText;
    } else if (!strayCr &&
               HasTrailingText(body.substr(static_cast<std::size_t>(digitsEnd - text.c_str())))) {
        Diagnostic& trailing = Add(K::TextAfterNumber, piece, LaterPiece(piece));
        trailing.text = numberText;
        trailing.aci = number;
    }
    return {numberText, digitsEnd != field};
}

void TableChecker::Define(const Piece& piece) {
    const NumberField field = CheckNumberText(piece);
    const translate::table_file::Definition definition = translate::table_file::ParseDefinition(piece.Text());
    const int n = definition.number;
    if (n < 0 || n >= kTableSize) {
        Diagnostic& outside = Add(K::NumberOutOfRange, piece, LaterPiece(piece));
        outside.text = field.text;
        outside.aci = n;
        return;
    }
    std::optional<KeptDefinition>& kept = reading_.entries[static_cast<std::size_t>(n)];
    if (kept) {
        Diagnostic first = Diagnosed(K::FirstDefinition, fileName_, kept->line);
        first.bytes = kept->piece;
        first.aci = n;
        first.text = kept->name;
        Diagnostic& repeated = Add(K::DuplicateNumber, piece, LaterPiece(piece));
        repeated.aci = n;
        repeated.firstLine = kept->line;
        repeated.notes.push_back(std::move(first));
        return;
    }
    kept = KeptDefinition{piece.line, piece.offset, LaterPiece(piece), definition.name};
    // Without digits the field already has its NumberWithoutDigits finding, so this one is only
    // for a number actually written as zero. The entry is kept either way.
    if (n == 0 && field.hasDigits) Add(K::EntryZeroUnused, piece, LaterPiece(piece));
}

}  // namespace

int TableReading::DefinedCount() const {
    int count = 0;
    // Entry 0 counts too if it was defined.
    for (const auto& entry : entries) count += entry ? 1 : 0;
    return count;
}

TableReading ReadTableFile(std::FILE* file, const std::string& fileName) {
    TableReading reading;
    PieceChecker pieces(fileName, TableKind::Aci, reading);
    TableChecker checker(pieces, reading, fileName);
    pieces.Read(file, [&](const Piece& piece) { checker.Define(piece); });
    return reading;
}

}  // namespace tabletools
