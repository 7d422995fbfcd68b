#!/usr/bin/env python3
# Prints the node tree of a .glb: each node's name and its mesh's materials, then how
# many nodes, meshes and accessors the file has and the size of the box around its
# meshes, in the file's metres, along glTF's x, y and z.
#     tools/gltf-tree.py FILE.glb
import json
import struct
import sys

data = open(sys.argv[1], "rb").read()
doc = json.loads(data[20:20 + struct.unpack("<I", data[12:16])[0]])
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def local(node):
    """The node's matrix, or its translation * rotation * scale."""
    if "matrix" in node:
        return node["matrix"]
    x, y, z, w = node.get("rotation", [0, 0, 0, 1])
    s = node.get("scale", [1, 1, 1])
    turn = [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
            2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
            2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)]
    m = [turn[c * 3 + r] * s[c] for c in range(3) for r in range(3)]
    m = m[0:3] + [0] + m[3:6] + [0] + m[6:9] + [0] + node.get("translation", [0, 0, 0]) + [1]
    return m


def times(a, b):  # column-major a * b
    return [sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4)) for c in range(4) for r in range(4)]


def apply(m, p):
    return [m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] for r in range(3)]


low, high = [float("inf")] * 3, [float("-inf")] * 3


def show(index, depth, world):
    node = doc["nodes"][index]
    world = times(world, local(node))
    line = "  " * depth + (node.get("name") or "(root)")
    if "mesh" in node:
        primitives = doc["meshes"][node["mesh"]]["primitives"]
        line += f" mesh {node['mesh']}: " + ", ".join(doc["materials"][p["material"]]["name"] for p in primitives)
        for p in primitives:
            accessor = doc["accessors"][p["attributes"]["POSITION"]]
            for corner in range(8):
                box = [accessor["max" if corner >> k & 1 else "min"][k] for k in range(3)]
                for k, v in enumerate(apply(world, box)):
                    low[k], high[k] = min(low[k], v), max(high[k], v)
    print(line)
    for child in node.get("children", []):
        show(child, depth + 1, world)


show(0, 0, IDENTITY)
print(len(doc["nodes"]), "nodes,", len(doc.get("meshes", [])), "meshes,", len(doc.get("accessors", [])), "accessors")
if low[0] <= high[0]:
    print("box: " + " x ".join(f"{high[k] - low[k]:.4g}" for k in range(3)) + " m")
