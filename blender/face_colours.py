# The ACI number of each face of a merged object, through Blender's glTF importer.
# A mesh merged by layer or by material holds one primitive per ACI number, its number in
# the primitive's extras. The importer keeps a node's extras (the object's aci, layer and
# handle) but not a primitive's, and gives a mesh one material slot per material, so two
# numbers that took one material would share a slot and Translate! could not tell them
# apart. So before the import each such primitive gets a material of its own (a marked
# copy where two share one) and the mesh its primitives' numbers in order; after it the
# copies give way to their material again, the slots stay one per primitive, and each
# face holds its primitive's number in the face attribute "aci".
import json
import struct

import bpy
import numpy

ATTRIBUTE = "aci"
_PRIMITIVE_ACI = "chromabind_primitive_aci"
_COPY_OF = "chromabind_copy_of"

_GLB_MAGIC = b"glTF"
_JSON_CHUNK = 0x4E4F534A


def _read_glb(path):
    """The file's JSON and the bytes after its JSON chunk (the binary chunk)."""
    with open(path, "rb") as source:
        data = source.read()
    magic, _, _ = struct.unpack_from("<4sII", data, 0)
    length, kind = struct.unpack_from("<II", data, 12)
    if magic != _GLB_MAGIC or kind != _JSON_CHUNK:
        raise ValueError("%s: not a binary glTF file" % path)
    return json.loads(data[20:20 + length]), data[20 + length:]


def _write_glb(path, document, rest):
    text = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode()
    text += b" " * (-len(text) % 4)
    with open(path, "wb") as out:
        out.write(struct.pack("<4sII", _GLB_MAGIC, 2, 12 + 8 + len(text) + len(rest)))
        out.write(struct.pack("<II", len(text), _JSON_CHUNK))
        out.write(text)
        out.write(rest)


def _mark_copy(material, index):
    material.setdefault("extras", {})[_COPY_OF] = index


def prepare(path):
    """Rewrites the .glb the core wrote so that the importer keeps each face's ACI number;
    the names of its materials by index, for finish."""
    document, rest = _read_glb(path)
    materials = document.get("materials", [])
    names = [material.get("name") for material in materials]
    changed = False
    for mesh in document.get("meshes", []):
        primitives = mesh["primitives"]
        numbers = [primitive.get("extras", {}).get("aci", 0) for primitive in primitives]
        # Numbers the node states for the whole mesh are the object's aci already; a
        # primitive without a material would share the importer's empty slot.
        if not any(numbers) or any("material" not in primitive for primitive in primitives):
            continue
        taken = set()
        for primitive in primitives:
            index = primitive["material"]
            if index in taken:
                copy = json.loads(json.dumps(materials[index]))
                _mark_copy(copy, index)
                _mark_copy(materials[index], index)
                primitive["material"] = len(materials)
                materials.append(copy)
            taken.add(primitive["material"])
        mesh.setdefault("extras", {})[_PRIMITIVE_ACI] = numbers
        changed = True
    if changed:
        _write_glb(path, document, rest)
    return names


def _merge_copies(names):
    copies = {}
    for material in bpy.data.materials:
        index = material.get(_COPY_OF)
        if index is not None:
            copies.setdefault(index, []).append(material)
    for index, group in copies.items():
        group.sort(key=lambda material: material.name)
        keeper = next((m for m in group if m.name == names[index]), group[0])
        del keeper[_COPY_OF]
        for material in group:
            if material is not keeper:
                material.user_remap(keeper)
                bpy.data.materials.remove(material)


def finish(objects, names):
    """After the import of what prepare rewrote: the copies merged into their material,
    and the faces of the objects' meshes given their ACI numbers."""
    _merge_copies(names)
    for mesh in {obj.data for obj in objects if obj.type == 'MESH'}:
        numbers = mesh.get(_PRIMITIVE_ACI)
        if numbers is None:
            continue
        numbers = numpy.array(numbers, dtype=numpy.int32)
        del mesh[_PRIMITIVE_ACI]
        # One slot per primitive, in the primitives' order, as the importer appends a
        # material it has not met yet.
        if len(mesh.materials) != len(numbers):
            continue
        slots = numpy.empty(len(mesh.polygons), dtype=numpy.int32)
        mesh.polygons.foreach_get("material_index", slots)
        attribute = mesh.attributes.new(ATTRIBUTE, 'INT', 'FACE')
        attribute.data.foreach_set("value", numbers[slots])


def face_numbers(mesh):
    """Each face's ACI number as the import recorded it, or None."""
    attribute = mesh.attributes.get(ATTRIBUTE)
    if attribute is None or attribute.domain != 'FACE' or attribute.data_type != 'INT':
        return None
    numbers = numpy.empty(len(mesh.polygons), dtype=numpy.int32)
    attribute.data.foreach_get("value", numbers)
    return numbers
