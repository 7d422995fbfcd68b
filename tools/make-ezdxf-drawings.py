#!/usr/bin/python3
"""Writes the drawings of tests/dxf/drawings/ that another program made: ezdxf writes one
small drawing as R2000 and as R2018, each in ASCII and in binary form, so that the tests
read binary drawings as a real writer lays them out and compare each with its ASCII twin;
and layer-colours.dxf, a layer whose faces have colours of their own, for the Blender
add-on's tests.

    tools/make-ezdxf-drawings.py [FOLDER]      (default: tests/dxf/drawings)

The files are committed; run this again only to change them. ezdxf comes with Debian's
python3-ezdxf, which Debian's own /usr/bin/python3 finds.
"""
import os
import sys

import ezdxf


def fill(doc):
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.layers.add("Walls", color=1)
    doc.layers.add("Glass", color=4, true_color=ezdxf.rgb2int((40, 160, 255)))
    frozen = doc.layers.add("Frozen", color=3)
    frozen.freeze()
    doc.layers.add("Küche", color=6)

    column = doc.blocks.new("COLUMN", base_point=(1, 0, 0))
    column.add_3dface([(0, 0, 0), (1, 0, 0), (1, 0, 3), (0, 0, 3)],
                      dxfattribs={"layer": "0", "color": 0})
    column.add_circle((0.5, 0.5), 0.25, dxfattribs={"thickness": 3, "color": 250})
    column.add_text("C", dxfattribs={"layer": "0"})

    msp = doc.modelspace()
    msp.add_3dface([(0, 0, 0), (4000, 0, 0), (4000, 0, 2800), (0, 0, 2800)],
                   dxfattribs={"layer": "Walls"})
    msp.add_3dface([(0, 0, 0), (0, 3000, 0), (0, 3000, 2800)],
                   dxfattribs={"layer": "Walls", "color": 5})
    # Invisible entities are missing: the ezdxf of Debian 12 leaves out their group 60.
    msp.add_solid([(0, 0), (1000, 0), (0, 1000), (1000, 1000)],
                  dxfattribs={"layer": "Glass"})
    msp.add_lwpolyline([(0, 0), (4000, 0), (4000, 3000)],
                       dxfattribs={"layer": "Walls", "thickness": 2800, "const_width": 240})
    msp.add_lwpolyline([(0, 5000, 300, 0), (2000, 5000, 0, 0)], format="xyse",
                       dxfattribs={"layer": "Glass"})
    msp.add_circle((2000, 1500), 300, dxfattribs={"layer": "Frozen", "thickness": 100})
    msp.add_polyface().append_faces(
        [[(0, 0, 3000), (1000, 0, 3000), (1000, 1000, 3000), (0, 1000, 3000)]],
        dxfattribs={"color": 2})
    mesh = msp.add_mesh(dxfattribs={"layer": "Küche"})
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 1)]
        data.faces = [(0, 1, 2, 3)]
    msp.add_blockref("COLUMN", (500, 500), dxfattribs={"layer": "Walls", "color": 3, "rotation": 90})
    array = msp.add_blockref("COLUMN", (0, 8000), dxfattribs={"layer": "Glass"})
    array.grid(size=(2, 3), spacing=(1500, 1000))
    msp.add_text("Living", dxfattribs={"layer": "Walls"})


def layer_colours(doc):
    """One layer of faces in four colours, the last by layer, a metre apart along x so a
    test can tell them by place; and a layer of one colour."""
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.layers.add("WALLS", color=7)
    doc.layers.add("ROOF", color=5)
    msp = doc.modelspace()
    for i, colour in enumerate((1, 2, 3, 256)):
        x = 2000 * i
        msp.add_3dface([(x, 0, 0), (x + 1000, 0, 0), (x + 1000, 0, 2800), (x, 0, 2800)],
                       dxfattribs={"layer": "WALLS", "color": colour})
    msp.add_3dface([(0, 0, 2800), (7000, 0, 2800), (7000, 3000, 2800), (0, 3000, 2800)],
                   dxfattribs={"layer": "ROOF"})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "dxf", "drawings")
    for version, name in (("R2000", "ezdxf-r2000"), ("R2018", "ezdxf-r2018")):
        doc = ezdxf.new(version)
        fill(doc)
        doc.saveas(os.path.join(folder, name + ".dxf"))
        doc.saveas(os.path.join(folder, name + "-binary.dxf"), fmt="bin")
    doc = ezdxf.new("R2018")
    layer_colours(doc)
    doc.saveas(os.path.join(folder, "layer-colours.dxf"))


if __name__ == "__main__":
    main()
