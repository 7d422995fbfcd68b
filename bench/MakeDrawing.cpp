// Writes the large drawings the whole-command figures are measured on, streamed to the
// file so that ten million entities need no memory:
//   chromabind_make_drawing faces|polylines|inserts COUNT OUT.dxf [--binary]
// faces: 3D faces with handles on ten layers, colours of all numbers; polylines: closed
// outlines of four vertices with a thickness (walls); inserts: one block of twelve faces
// (a box) placed COUNT times, turned and scaled. Binary drawings are R2000 (two-byte
// codes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dxf/GroupCodes.h"

namespace {

class GroupWriter {
public:
    GroupWriter(std::FILE* file, bool binary) : file_(file), binary_(binary) {
        static constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
        if (binary_) std::fwrite(kSentinel, 1, sizeof kSentinel, file_);  // with its zero byte
    }

    void Text(int code, std::string_view value) {
        Code(code);
        std::fwrite(value.data(), 1, value.size(), file_);
        std::fputc(binary_ ? '\0' : '\n', file_);
    }
    void Number(int code, double value) {
        Code(code);
        if (binary_) {
            std::fwrite(&value, sizeof value, 1, file_);  // little-endian hosts only
        } else {
            std::fprintf(file_, "%.6f\n", value);
        }
    }
    void Integer(int code, long value) {
        Code(code);
        if (!binary_) {
            std::fprintf(file_, "%ld\n", value);
            return;
        }
        const dxf::ValueType type = dxf::TypeOfCode(code);
        const std::size_t width = type == dxf::ValueType::Int16 ? 2 : type == dxf::ValueType::Int32 ? 4 : 1;
        std::fwrite(&value, width, 1, file_);
    }
    void Point(int code, double x, double y, double z) {
        Number(code, x);
        Number(code + 10, y);
        Number(code + 20, z);
    }

private:
    void Code(int code) {
        if (binary_) {
            const auto wide = static_cast<unsigned short>(code);
            std::fwrite(&wide, sizeof wide, 1, file_);
        } else {
            std::fprintf(file_, "%d\n", code);
        }
    }

    std::FILE* file_;
    bool binary_;
};

void Header(GroupWriter& out) {
    out.Text(0, "SECTION");
    out.Text(2, "HEADER");
    out.Text(9, "$ACADVER");
    out.Text(1, "AC1015");
    out.Text(9, "$INSUNITS");
    out.Integer(70, 6);  // metres
    out.Text(0, "ENDSEC");
}

void Handle(GroupWriter& out, long entity) {
    char text[24];
    std::snprintf(text, sizeof text, "%lX", entity + 0x100);
    out.Text(5, text);
}

void Layer(GroupWriter& out, long entity) {
    char text[24];
    std::snprintf(text, sizeof text, "Layer %ld", entity % 10);
    out.Text(8, text);
}

// On a grid of a thousand columns, a cell of 1.25 by 0.75 each.
double GridX(long entity) { return static_cast<double>(entity % 1000) * 1.25; }
double GridY(long entity) { return static_cast<double>(entity / 1000) * 0.75; }

// On a layer of its own and a colour of its own, or on layer 0 BYBLOCK (in a block).
void Face(GroupWriter& out, long entity, const double (&corners)[4][3], bool inBlock = false) {
    out.Text(0, "3DFACE");
    Handle(out, entity);
    if (inBlock) {
        out.Text(8, "0");
        out.Integer(62, 0);
    } else {
        Layer(out, entity);
        out.Integer(62, entity % 255 + 1);
    }
    for (int corner = 0; corner < 4; ++corner)
        out.Point(10 + corner, corners[corner][0], corners[corner][1], corners[corner][2]);
}

void Faces(GroupWriter& out, long count) {
    for (long entity = 0; entity < count; ++entity) {
        const double x = GridX(entity);
        const double y = GridY(entity);
        Face(out, entity, {{x, y, 0}, {x + 1.25, y, 0}, {x + 1.25, y, 2.5}, {x, y, 2.5}});
    }
}

void Polylines(GroupWriter& out, long count) {
    for (long entity = 0; entity < count; ++entity) {
        const double x = GridX(entity);
        const double y = GridY(entity);
        out.Text(0, "LWPOLYLINE");
        Handle(out, entity);
        Layer(out, entity);
        out.Integer(62, entity % 255 + 1);
        out.Integer(90, 4);
        out.Integer(70, 1);  // closed
        out.Number(39, 3.0);
        const double corners[4][2] = {{x, y}, {x + 1.0, y}, {x + 1.0, y + 0.5}, {x, y + 0.5}};
        for (const auto& corner : corners) {
            out.Number(10, corner[0]);
            out.Number(20, corner[1]);
        }
    }
}

// A box of 0.5 by 0.5 by 3: its six sides as two faces each.
void BoxBlock(GroupWriter& out) {
    out.Text(0, "SECTION");
    out.Text(2, "BLOCKS");
    out.Text(0, "BLOCK");
    out.Text(8, "0");
    out.Text(2, "BOX");
    out.Integer(70, 0);
    out.Point(10, 0, 0, 0);
    const double c[8][3] = {{0, 0, 0}, {.5, 0, 0}, {.5, .5, 0}, {0, .5, 0},
                            {0, 0, 3}, {.5, 0, 3}, {.5, .5, 3}, {0, .5, 3}};
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    long face = 0;
    for (const auto& side : sides) {
        // Each side as two triangles, the fourth corner repeating the third.
        const int halves[2][3] = {{side[0], side[1], side[2]}, {side[0], side[2], side[3]}};
        for (const auto& half : halves) {
            const double corners[4][3] = {{c[half[0]][0], c[half[0]][1], c[half[0]][2]},
                                          {c[half[1]][0], c[half[1]][1], c[half[1]][2]},
                                          {c[half[2]][0], c[half[2]][1], c[half[2]][2]},
                                          {c[half[2]][0], c[half[2]][1], c[half[2]][2]}};
            Face(out, 0x10000000 + face++, corners, true);  // BYBLOCK: the insert's colour
        }
    }
    out.Text(0, "ENDBLK");
    out.Text(8, "0");
    out.Text(0, "ENDSEC");
}

void Inserts(GroupWriter& out, long count) {
    for (long entity = 0; entity < count; ++entity) {
        out.Text(0, "INSERT");
        Handle(out, entity);
        Layer(out, entity);
        out.Integer(62, entity % 255 + 1);
        out.Text(2, "BOX");
        out.Point(10, GridX(entity), GridY(entity), 0);
        out.Number(41, 1.0 + static_cast<double>(entity % 3) * 0.25);
        out.Number(42, 1.0);
        out.Number(43, 1.0);
        out.Number(50, static_cast<double>(entity % 360));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s faces|polylines|inserts COUNT OUT.dxf [--binary]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    const bool binary = argc > 4 && std::strcmp(argv[4], "--binary") == 0;
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    GroupWriter out(file, binary);
    Header(out);
    if (kind == "inserts") BoxBlock(out);
    out.Text(0, "SECTION");
    out.Text(2, "ENTITIES");
    if (kind == "faces") {
        Faces(out, count);
    } else if (kind == "polylines") {
        Polylines(out, count);
    } else if (kind == "inserts") {
        Inserts(out, count);
    } else {
        std::fprintf(stderr, "unknown kind of drawing: %s\n", kind.c_str());
        return 2;
    }
    out.Text(0, "ENDSEC");
    out.Text(0, "EOF");
    if (std::fclose(file) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
