# The scene as the run sees it: every object of the scene a node, in the Outliner's
# order, the mesh objects its geometry; the file's materials its library.
import bpy

from . import _core


def srgb_byte(linear):
    """A linear colour channel as the 0 to 255 the colour picker's Hex field shows."""
    linear = min(max(linear, 0.0), 1.0)
    if linear <= 0.0031308:
        encoded = 12.92 * linear
    else:
        encoded = 1.055 * linear ** (1 / 2.4) - 0.055
    return min(max(round(encoded * 255), 0), 255)


def known_aci(obj):
    """The ACI number a drawing gave the object, or 0 when it has none."""
    value = obj.get("aci")
    if isinstance(value, int) and not isinstance(value, bool) and 1 <= value <= 255:
        return value
    return 0


def first_material(obj):
    return obj.material_slots[0].material if obj.material_slots else None


def give_material(obj, material):
    """The object's own material becomes material; a mesh other objects share stays as it is."""
    mesh = obj.data
    shared = mesh is not None and mesh.users > 1
    if not obj.material_slots:
        mesh.materials.append(None if shared else material)
    slot = obj.material_slots[0]
    if shared and slot.link == 'DATA':
        slot.link = 'OBJECT'
    slot.material = material


class SceneNodes:
    """The scene's objects as nodes for the run, and what the run sets applied to them."""

    def __init__(self, scene):
        self.materials = list(bpy.data.materials)
        position = {material.name: i for i, material in enumerate(self.materials)}
        in_scene = set(scene.objects)
        self.objects = []
        self.nodes = []

        by_name = lambda obj: obj.name
        tops = sorted((obj for obj in scene.objects if obj.parent not in in_scene), key=by_name)
        # Parents before their children, as the run's node list wants them; a stack, as
        # a hierarchy may be deeper than Python's recursion.
        stack = [(obj, -1) for obj in reversed(tops)]
        while stack:
            obj, parent = stack.pop()
            material = first_material(obj)
            self.nodes.append(_core.Node(
                obj.name, parent=parent, geometry=obj.type == 'MESH',
                renders=not obj.hide_render,
                wire=tuple(srgb_byte(c) for c in obj.color[:3]), aci=known_aci(obj),
                material=position[material.name] if material else -1))
            self.objects.append(obj)
            here = len(self.nodes) - 1
            children = sorted((c for c in obj.children if c in in_scene), key=by_name)
            stack.extend((child, here) for child in reversed(children))

    def library(self):
        return [material.name for material in self.materials]

    def set_material(self, node, material):
        give_material(self.objects[node], self.materials[material])
