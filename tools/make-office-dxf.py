#!/usr/bin/env python3
"""Writes examples/office.dxf: the office example as an R12 ASCII drawing.

The house, the studio and their site as 3D faces and extruded outlines (polylines, lines
and circles with a thickness) on layers whose colours are the ACI numbers of
examples/office.aci; a COLUMN block inserted five times, whose shaft is BYBLOCK and whose
base plate lies on layer 0; a frozen DEFPOINTS layer; room labels as texts.

    tools/make-office-dxf.py [OUT.dxf]      (default: examples/office.dxf)
"""
import os
import sys

# Layer name, ACI colour, flags (1: frozen). The colours are those of examples/office.aci.
LAYERS = [
    ("0", 7, 0),
    ("A-WALL", 1, 0),    # Brick
    ("A-GLAZ", 4, 0),    # Glass
    ("A-ROOF", 30, 0),   # Roof Tiles
    ("S-SLAB", 8, 0),    # Concrete
    ("S-COLS", 250, 0),  # Steel
    ("A-DOOR", 40, 0),   # Timber
    ("L-LAWN", 3, 0),    # Grass
    ("L-POND", 5, 0),    # Water
    ("A-PART", 7, 0),    # Plaster
    ("A-ANNO", 2, 0),
    ("DEFPOINTS", 7, 1),
]

WALL_HEIGHT = 3.0
WALL_WIDTH = 0.25
SLAB_DEPTH = 0.3


class Drawing:
    def __init__(self):
        self.lines = []
        self.handle = 0x20

    def group(self, code, value):
        if isinstance(value, float):
            value = ("%.4f" % value).rstrip("0").rstrip(".") or "0"
            if value == "-0":
                value = "0"
        self.lines.append("%3d" % code)
        self.lines.append(str(value))

    def point(self, base, xyz):
        for axis, value in enumerate(xyz):
            self.group(base + 10 * axis, float(value))

    def entity(self, kind, layer, colour=None):
        self.group(0, kind)
        self.group(5, "%X" % self.handle)
        self.handle += 1
        self.group(8, layer)
        if colour is not None:
            self.group(62, colour)

    def face(self, layer, corners, colour=None):
        if len(corners) == 3:
            corners = corners + [corners[2]]
        self.entity("3DFACE", layer, colour)
        for i, corner in enumerate(corners):
            self.point(10 + i, corner)

    def outline(self, layer, points, thickness, elevation=0.0, closed=True):
        """A 2D POLYLINE at elevation, extruded by thickness."""
        self.entity("POLYLINE", layer)
        self.group(66, 1)
        self.point(10, (0, 0, elevation))
        self.group(39, float(thickness))
        self.group(70, 1 if closed else 0)
        for x, y in points:
            self.entity("VERTEX", layer)
            self.point(10, (x, y, elevation))
        self.entity("SEQEND", layer)

    def line(self, layer, start, end, thickness):
        self.entity("LINE", layer)
        self.point(10, start)
        self.point(11, end)
        self.group(39, float(thickness))

    def circle(self, layer, centre, radius, thickness, colour=None):
        self.entity("CIRCLE", layer, colour)
        self.point(10, centre)
        self.group(40, float(radius))
        self.group(39, float(thickness))

    def text(self, layer, position, height, words):
        self.entity("TEXT", layer)
        self.point(10, position)
        self.group(40, float(height))
        self.group(1, words)

    def insert(self, layer, block, position, colour=None, rotation=0.0):
        self.entity("INSERT", layer, colour)
        self.group(2, block)
        self.point(10, position)
        if rotation:
            self.group(50, float(rotation))


def rectangle(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def header(d):
    d.group(0, "SECTION")
    d.group(2, "HEADER")
    for name, code, value in [("$ACADVER", 1, "AC1009"), ("$DWGCODEPAGE", 3, "ANSI_1252"),
                              ("$INSUNITS", 70, 6), ("$HANDLING", 70, 1),
                              ("$HANDSEED", 5, "FFFF")]:
        d.group(9, name)
        d.group(code, value)
    d.group(0, "ENDSEC")


def tables(d):
    d.group(0, "SECTION")
    d.group(2, "TABLES")
    d.group(0, "TABLE")
    d.group(2, "LTYPE")
    d.group(70, 1)
    d.group(0, "LTYPE")
    d.group(2, "CONTINUOUS")
    d.group(70, 0)
    d.group(3, "Solid line")
    d.group(72, 65)
    d.group(73, 0)
    d.group(40, 0.0)
    d.group(0, "ENDTAB")
    d.group(0, "TABLE")
    d.group(2, "LAYER")
    d.group(70, len(LAYERS))
    for name, colour, flags in LAYERS:
        d.group(0, "LAYER")
        d.group(2, name)
        d.group(70, flags)
        d.group(62, colour)
        d.group(6, "CONTINUOUS")
    d.group(0, "ENDTAB")
    d.group(0, "ENDSEC")


def column_block(d):
    """A steel column: its shaft takes the colour of each insert (BYBLOCK), its base
    plate lies on layer 0 and so takes the insert's layer."""
    d.group(0, "SECTION")
    d.group(2, "BLOCKS")
    d.group(0, "BLOCK")
    d.group(8, "0")
    d.group(2, "COLUMN")
    d.group(70, 0)
    d.point(10, (0, 0, 0))
    d.group(3, "COLUMN")
    d.circle("0", (0, 0, 0), 0.15, WALL_HEIGHT, colour=0)
    plate = 0.3
    d.face("0", [(-plate, -plate, 0.02), (plate, -plate, 0.02), (plate, plate, 0.02),
                 (-plate, plate, 0.02)], colour=256)
    d.group(0, "ENDBLK")
    d.group(5, "%X" % d.handle)
    d.handle += 1
    d.group(8, "0")
    d.group(0, "ENDSEC")


def building(d, x0, y0, width, depth, ridge):
    x1, y1 = x0 + width, y0 + depth
    w = WALL_WIDTH
    # Slab: its top as faces, its edge an outline extruded down from the top.
    d.face("S-SLAB", [(x0, y0, 0), (x1, y0, 0), (x1, y1, 0), (x0, y1, 0)])
    d.outline("S-SLAB", rectangle(x0, y0, x1, y1), SLAB_DEPTH, elevation=-SLAB_DEPTH)
    # Walls: north and south, east and west, each an extruded outline with a top face.
    for wx0, wy0, wx1, wy1 in [(x0, y1 - w, x1, y1), (x0, y0, x1, y0 + w),
                               (x0, y0 + w, x0 + w, y1 - w), (x1 - w, y0 + w, x1, y1 - w)]:
        d.outline("A-WALL", rectangle(wx0, wy0, wx1, wy1), WALL_HEIGHT)
        d.face("A-WALL", [(wx0, wy0, WALL_HEIGHT), (wx1, wy0, WALL_HEIGHT),
                          (wx1, wy1, WALL_HEIGHT), (wx0, wy1, WALL_HEIGHT)])
    # Glazing in front of the south wall, a door beside it.
    g = y0 - 0.01
    for gx in (x0 + 1.0, x0 + width / 2 + 0.5):
        d.face("A-GLAZ", [(gx, g, 0.9), (gx + 2.0, g, 0.9), (gx + 2.0, g, 2.4), (gx, g, 2.4)])
    dx = x0 + width / 2 - 1.0
    d.face("A-DOOR", [(dx, g, 0), (dx + 1.0, g, 0), (dx + 1.0, g, 2.1), (dx, g, 2.1)])
    # Pitched roof: two planes and the gables.
    top = WALL_HEIGHT
    mid = (y0 + y1) / 2
    e = 0.4  # eaves
    d.face("A-ROOF", [(x0 - e, y0 - e, top), (x1 + e, y0 - e, top), (x1 + e, mid, ridge),
                      (x0 - e, mid, ridge)])
    d.face("A-ROOF", [(x0 - e, mid, ridge), (x1 + e, mid, ridge), (x1 + e, y1 + e, top),
                      (x0 - e, y1 + e, top)])
    for gx in (x0, x1):
        d.face("A-ROOF", [(gx, y0, top), (gx, y1, top), (gx, mid, ridge)])
    # A partition inside.
    d.line("A-PART", (x0 + width * 0.6, y0 + w, 0), (x0 + width * 0.6, y1 - w, 0), 2.7)


def site(d):
    d.face("L-LAWN", [(-6, -8, -0.32), (32, -8, -0.32), (32, 16, -0.32), (-6, 16, -0.32)])
    d.circle("L-POND", (26, 11, -0.32), 2.5, 0.06)
    # Fence along the back of the site: an open outline.
    d.outline("A-DOOR", [(-5, 15), (10, 15.5), (31, 15)], 1.2, closed=False)


def entities(d):
    d.group(0, "SECTION")
    d.group(2, "ENTITIES")
    building(d, 0, 0, 12, 8, 5.2)
    building(d, 16, 0, 8, 6, 4.6)
    # Steel columns under the house's eaves; concrete ones (by the insert's colour) at
    # the studio. Their base plates keep the layer's steel either way.
    for x in (1.5, 6, 10.5):
        d.insert("S-COLS", "COLUMN", (x, -1.5, 0))
    for x in (17.5, 22.5):
        d.insert("S-COLS", "COLUMN", (x, -1.5, 0), colour=8)
    site(d)
    d.text("A-ANNO", (2, 4, 0.01), 0.5, "Office")
    d.text("A-ANNO", (18, 3, 0.01), 0.5, "Studio")
    # Construction geometry on the frozen layer: read, but never rendered.
    d.line("DEFPOINTS", (-6, -8, 0), (32, 16, 0), 1.0)
    d.group(0, "ENDSEC")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples", "office.dxf")
    d = Drawing()
    header(d)
    tables(d)
    column_block(d)
    entities(d)
    d.group(0, "EOF")
    with open(out, "w", newline="\r\n", encoding="cp1252") as f:
        f.write("\n".join(d.lines) + "\n")


if __name__ == "__main__":
    main()
