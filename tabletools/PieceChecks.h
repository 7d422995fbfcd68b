#pragma once
// What the pieces of a table file show before their definitions are read, alike in an ACI
// Material Table and a Layer Material Table: pieces without a TAB (empty lines, lines
// saved as CSV, the rests of lines cut after 131 bytes), pieces of long lines that are
// read as lines of their own, and the file's first bytes, which tell how it was saved.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "translate/TableFile.h"

namespace tabletools {

// The findings about lines after which the reading stops.
constexpr std::size_t kMostFindings = 1000;

struct PieceFindings {
    std::vector<Diagnostic> diagnostics;
    // Pieces without a TAB, as the run counts them.
    long readingErrors = 0;
    // The first bytes of the file, for what they tell about its encoding.
    std::string head;
};

class PieceChecker {
public:
    using Piece = translate::table_file::Piece;

    PieceChecker(std::string fileName, TableKind table, PieceFindings& findings)
        : fileName_(std::move(fileName)), table_(table), findings_(findings) {}

    // Reads the file as the run reads it: notes what the pieces show, and hands each piece
    // with a TAB to define. Stops at a piece that would come after kMostFindings findings.
    void Read(std::FILE* file, const std::function<void(const Piece&)>& define);

    // A finding about piece, or about the part bytes of its line.
    Diagnostic& Add(DiagnosticKind kind, const Piece& piece, ByteRange bytes);
    // Notes a CR after the piece's first TAB that is not its line end; whether there is one.
    bool CheckStrayCr(const Piece& piece);

private:
    void CheckPiece(const Piece& piece, bool continues,
                    const std::function<void(const Piece&)>& define);
    void PieceWithoutTab(const Piece& piece, bool continues);
    void Keep(const Piece& piece);

    std::string fileName_;
    TableKind table_;
    PieceFindings& findings_;
};

std::string WithoutLineEnd(std::string text);

// The bytes of the line a piece covers, without its line end.
ByteRange RangeOf(const translate::table_file::Piece& piece);

// The piece a definition lies in, when the run reads it from the rest of a long line.
ByteRange LaterPiece(const translate::table_file::Piece& piece);

}  // namespace tabletools
