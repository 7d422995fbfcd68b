# The library's looks in Blender: the import's textures are in the file (the temporary
# folder they came through is gone), and a face Translate! gives a textured material
# shows it at its real size, with the texture coordinates chromabind translate writes for
# the same table; one undo takes them back.
import base64
import json
import math
import os
import struct
import subprocess
import sys

import bpy

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()

DRAWING = os.path.join(args.examples, "office.dxf")
TABLE = os.path.join(args.examples, "office.aci")
LOOKS = os.path.join(args.examples, "office-looks.json")
# The roof (ACI 30) in brick, which the import gave untextured roof tiles.
with open(TABLE) as source:
    BRICK_ROOF = args.file("brick-roof.aci", source.read().replace("Roof Tiles\t30", "Brick\t30"))


def triangle(points, uvs):
    """A triangle as its corners (x, y, z, u, v), rounded, in the mesh's own coordinates in
    Blender's frame, with Blender's v. A repeating texture looks the same shifted by whole
    tiles, which the writer takes off each face from its first corner: the corner first
    by place decides the shift here."""
    corners = sorted(zip((tuple(round(c, 3) for c in p) for p in points), uvs))
    shift = [math.floor(round(c, 3)) for c in corners[0][1]]
    return tuple(p + (round(uv[0] - shift[0], 3), round(uv[1] - shift[1], 3)) for p, uv in corners)


def commands_roof():
    """The roof's corners as the command writes them with the table and looks."""
    output = os.path.join(args.work, "command.gltf")
    subprocess.run([args.command, "translate", DRAWING, BRICK_ROOF, "--materials", LOOKS,
                    "--output", output, "--quiet"], check=True, capture_output=True)
    with open(output) as source:
        document = json.load(source)
    data = base64.b64decode(document["buffers"][0]["uri"].split(",", 1)[1])

    def read(index, width):
        accessor = document["accessors"][index]
        view = document["bufferViews"][accessor["bufferView"]]
        stride = view.get("byteStride", 4 * width)
        start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
        return [struct.unpack_from("<%df" % width, data, start + i * stride)
                for i in range(accessor["count"])]

    node = next(n for n in document["nodes"] if n.get("name") == "A-ROOF")
    found = []
    for primitive in document["meshes"][node["mesh"]]["primitives"]:
        attributes = primitive["attributes"]
        indices = document["accessors"][primitive["indices"]]
        view = document["bufferViews"][indices["bufferView"]]
        start = view.get("byteOffset", 0) + indices.get("byteOffset", 0)
        order = struct.unpack_from("<%dI" % indices["count"], data, start)
        # glTF's Y up, as Blender's importer turns it: (x, -z, y); its v downwards.
        points = [(x, -z, y) for x, y, z in read(attributes["POSITION"], 3)]
        uvs = [(u, 1 - v) for u, v in read(attributes["TEXCOORD_0"], 2)]
        for t in range(0, len(order), 3):
            found.append(triangle([points[i] for i in order[t:t + 3]], [uvs[i] for i in order[t:t + 3]]))
    return sorted(found)


def blenders_roof():
    roof = next(o for o in bpy.data.objects if o.get("layer") == "A-ROOF")
    mesh = roof.data
    if not mesh.uv_layers:
        return []
    uv = mesh.uv_layers.active.data
    found = []
    for face in mesh.polygons:
        # As triangles, as the file has them.
        loops = list(face.loop_indices)
        for i in range(1, len(loops) - 1):
            corners = [loops[0], loops[i], loops[i + 1]]
            found.append(triangle([mesh.vertices[mesh.loops[l].vertex_index].co for l in corners],
                                  [uv[l].uv for l in corners]))
    return sorted(found)


def roof_look():
    roof = next(o for o in bpy.data.objects if o.get("layer") == "A-ROOF")
    return [s.material.name for s in roof.material_slots], blenders_roof()


harness.empty_scene()
checks.equal(bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING, table=TABLE, materials=LOOKS),
             {'FINISHED'}, "imported with the looks")
images = {node.image for material in bpy.data.materials if material.node_tree
          for node in material.node_tree.nodes if node.type == 'TEX_IMAGE' and node.image}
checks.equal(len(images), 3, "brick, concrete and grass, each once")
checks.true(all(image.packed_file is not None for image in images),
            "the textures are packed into the file, as their folder is gone")
checks.equal(bpy.data.materials["Glass"].blend_method, 'BLEND', "glass lets light through")

harness.check_undo(checks, roof_look, filepath=BRICK_ROOF, update_all=True)
checks.equal(roof_look()[0], ["Brick"], "the roof is brick")
checks.equal(blenders_roof(), commands_roof(),
             "the brick roof's texture coordinates are the command's")
checks.finish()
