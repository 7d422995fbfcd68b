# Blender's glTF importer puts every insert where ezdxf's own transformation of the
# drawing puts it: turned about Z and about tilted extrusions, scaled unevenly, mirrored,
# with and without merging. The file states those placements as translation, rotation
# and scale, so this is a reader's view of them against an independent one.
import os
import subprocess
import sys

import bpy
import ezdxf

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()
from chromabind.gltf_import import numpy_bool  # noqa: E402  (installed by set_up)
TOLERANCE = 1e-4  # Blender keeps its matrices in 32-bit floats

# A block of two faces off its base point, so that a wrong turn or scale moves them.
doc = ezdxf.new("R2010")
doc.header["$INSUNITS"] = 6  # metres
block = doc.blocks.new("TILE", base_point=(0.5, 0.25, 0))
block.add_3dface([(0, 0, 0), (2, 0, 0), (2, 1, 0), (0, 1, 0)])
block.add_3dface([(0, 0, 0), (0, 1, 0), (0, 1, 1.5)])
msp = doc.modelspace()
PLACEMENTS = [
    dict(insert=(0, 0, 0)),
    dict(insert=(10, 0, 0), rotation=30),
    dict(insert=(20, 0, 0), rotation=90),
    dict(insert=(30, 0, 0), rotation=200, xscale=2, yscale=0.5, zscale=3),
    dict(insert=(40, 0, 0), xscale=-1),
    dict(insert=(50, 0, 0), rotation=135, xscale=-1.5, yscale=1.5, zscale=1.5),
    dict(insert=(0, 20, 0), rotation=25, extrusion=(0.3, -0.5, 0.8), xscale=1.25),
    dict(insert=(10, 20, 5), rotation=-60, extrusion=(0, 0, -1)),
    dict(insert=(20, 20, 0), rotation=10, extrusion=(-0.7, 0.1, 0.2), xscale=-1, zscale=2),
]
for place in PLACEMENTS:
    attribs = {"rotation": place.get("rotation", 0), "xscale": place.get("xscale", 1),
               "yscale": place.get("yscale", 1), "zscale": place.get("zscale", 1)}
    if "extrusion" in place:
        attribs["extrusion"] = place["extrusion"]
    # The insert point is given in the extrusion's plane, as a DXF insert stores it.
    ocs = ezdxf.math.OCS(place.get("extrusion", (0, 0, 1)))
    msp.add_blockref("TILE", ocs.from_wcs(place["insert"]), dxfattribs=attribs)
DRAWING = os.path.join(args.work, "placements.dxf")
doc.saveas(DRAWING)

expected = []
for insert in msp.query("INSERT"):
    for face in insert.virtual_entities():
        corners = list(face.wcs_vertices())
        # A triangle's 3DFACE repeats its last corner.
        expected.extend(dict.fromkeys(tuple(c) for c in corners))

for merge in ("layer", "none"):
    harness.empty_scene()
    output = os.path.join(args.work, "placements-%s.glb" % merge)
    subprocess.run([args.command, "convert", DRAWING, output, "--merge", merge], check=True,
                   capture_output=True)
    with numpy_bool():
        bpy.ops.import_scene.gltf(filepath=output)
    found = [tuple(obj.matrix_world @ v.co) for obj in bpy.data.objects if obj.type == 'MESH'
             for v in obj.data.vertices]
    for point in expected:
        near = any(all(abs(a - b) < TOLERANCE for a, b in zip(point, p)) for p in found)
        checks.true(near, "--merge %s: no vertex at %s, where ezdxf puts one" % (merge, point))
    for p in found:
        near = any(all(abs(a - b) < TOLERANCE for a, b in zip(point, p)) for point in expected)
        checks.true(near, "--merge %s: a vertex at %s, where ezdxf puts none" % (merge, p))
    checks.equal(len(found), len(expected), "--merge %s: vertices" % merge)

checks.finish()
