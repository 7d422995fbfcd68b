# The scene as the run sees it: every object of the scene a node, in the Outliner's
# order, the mesh objects its geometry; an object merged from entities of several ACI
# numbers one node for each slot and number of its faces; the file's materials its
# library.
import bpy
import numpy

from . import _core, face_colours, textures


def srgb_byte(linear):
    """A linear colour channel as the 0 to 255 the colour picker's Hex field shows."""
    linear = min(max(linear, 0.0), 1.0)
    if linear <= 0.0031308:
        encoded = 12.92 * linear
    else:
        encoded = 1.055 * linear ** (1 / 2.4) - 0.055
    return min(max(round(encoded * 255), 0), 255)


def usable_aci(value):
    """value when it is an ACI number, else 0 (none)."""
    if isinstance(value, int) and not isinstance(value, bool) and 1 <= value <= 255:
        return value
    return 0


def known_aci(obj):
    """The ACI number a drawing gave the object, or 0 when it has none."""
    return usable_aci(obj.get("aci"))


def slot_material(obj, slot):
    return obj.material_slots[slot].material if obj.material_slots else None


def _slots_of_faces(mesh):
    slots = numpy.empty(len(mesh.polygons), dtype=numpy.int32)
    mesh.polygons.foreach_get("material_index", slots)
    # A face past the last slot shows the last slot's material.
    return numpy.minimum(slots, len(mesh.materials) - 1)


def parts(obj):
    """The object as the run's nodes: (slot, ACI number) for each slot and number of its
    faces when the import recorded the faces' numbers (an object merged from entities of
    several colours), else the object itself with its first slot, (0, None)."""
    mesh = obj.data if obj.type == 'MESH' else None
    numbers = face_colours.face_numbers(mesh) if mesh is not None and mesh.materials else None
    if numbers is None or len(numbers) == 0:
        return [(0, None)]
    pairs = numpy.unique(numpy.stack([_slots_of_faces(mesh), numbers], axis=1), axis=0)
    return [(int(slot), int(number)) for slot, number in pairs]


def give_material(obj, material, slot=0):
    """The object's own material in slot becomes material; a mesh other objects share
    stays as it is. Its faces get the texture of a textured material at its real size."""
    mesh = obj.data
    shared = mesh is not None and mesh.users > 1
    if not obj.material_slots:
        mesh.materials.append(None)
    index = slot
    slot = obj.material_slots[index]
    if slot.material == material:
        return
    if shared and slot.link == 'DATA':
        slot.link = 'OBJECT'
    slot.material = material
    if mesh is not None and mesh.materials:
        textures.project(obj, _slots_of_faces(mesh) == index, material)


def give_faces_material(obj, slot, number, material):
    """The faces of the slot that came with the ACI number take material; when the slot
    holds faces of other numbers too, those keep theirs and these move to a slot of their
    own, which the other objects of a shared mesh show as they showed the old one."""
    mesh = obj.data
    slots = _slots_of_faces(mesh)
    in_slot = slots == slot
    these = in_slot & (face_colours.face_numbers(mesh) == number)
    if numpy.array_equal(these, in_slot):
        give_material(obj, material, slot)
        return
    sharing = [other for other in bpy.data.objects if other.data == mesh and other != obj]
    mesh.materials.append(mesh.materials[slot])
    new = len(mesh.materials) - 1
    for other in sharing:
        if other.material_slots[slot].link == 'OBJECT':
            other.material_slots[new].link = 'OBJECT'
            other.material_slots[new].material = other.material_slots[slot].material
    slots[these] = new
    mesh.polygons.foreach_set("material_index", slots)
    mesh.update()
    give_material(obj, material, new)


class SceneNodes:
    """The scene's objects as nodes for the run, and what the run sets applied to them."""

    def __init__(self, scene):
        self.materials = list(bpy.data.materials)
        position = {material.name: i for i, material in enumerate(self.materials)}
        in_scene = set(scene.objects)
        # What each node stands for: (object, slot, ACI number of its faces or None).
        self.targets = []
        self.nodes = []

        by_name = lambda obj: obj.name
        tops = sorted((obj for obj in scene.objects if obj.parent not in in_scene), key=by_name)
        # Parents before their children, as the run's node list wants them; a stack, as
        # a hierarchy may be deeper than Python's recursion.
        stack = [(obj, -1) for obj in reversed(tops)]
        while stack:
            obj, parent = stack.pop()
            here = len(self.nodes)
            wire = tuple(srgb_byte(c) for c in obj.color[:3])
            for slot, number in parts(obj):
                material = slot_material(obj, slot)
                self.nodes.append(_core.Node(
                    obj.name, parent=parent, geometry=obj.type == 'MESH',
                    renders=not obj.hide_render, wire=wire,
                    aci=known_aci(obj) if number is None else usable_aci(number),
                    material=position[material.name] if material else -1))
                self.targets.append((obj, slot, number))
            children = sorted((c for c in obj.children if c in in_scene), key=by_name)
            stack.extend((child, here) for child in reversed(children))

        # What the summary counts: objects, or parts when a merged object is one node per
        # slot and number.
        parted = len(self.targets) > len({obj.as_pointer() for obj, _, _ in self.targets})
        self.noun = "parts" if parted else "objects"
        self.noun_explained = "parts (one per object and ACI number)" if parted else "objects"

    def library(self):
        return [material.name for material in self.materials]

    def set_material(self, node, material):
        obj, slot, number = self.targets[node]
        if number is None:
            give_material(obj, self.materials[material])
        else:
            give_faces_material(obj, slot, number, self.materials[material])
