#!/usr/bin/env python3
# Prints the node tree of a .glb: each node's name and its mesh's materials, then how
# many nodes, meshes and accessors the file has.
#     tools/gltf-tree.py FILE.glb
import json
import struct
import sys

data = open(sys.argv[1], "rb").read()
doc = json.loads(data[20:20 + struct.unpack("<I", data[12:16])[0]])


def show(index, depth):
    node = doc["nodes"][index]
    line = "  " * depth + (node.get("name") or "(root)")
    if "mesh" in node:
        primitives = doc["meshes"][node["mesh"]]["primitives"]
        line += f" mesh {node['mesh']}: " + ", ".join(doc["materials"][p["material"]]["name"] for p in primitives)
    print(line)
    for child in node.get("children", []):
        show(child, depth + 1)


show(0, 0)
print(len(doc["nodes"]), "nodes,", len(doc.get("meshes", [])), "meshes,", len(doc.get("accessors", [])), "accessors")
