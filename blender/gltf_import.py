# Blender's own glTF importer on a file the core wrote, with what Debian's Blender needs
# and the scene's materials kept as the library by name.
import contextlib
import re

import bpy

from . import face_colours


@contextlib.contextmanager
def numpy_bool():
    """numpy.bool for the length of the import: Debian's Blender 3.4 imports glTF with
    it, and the numpy Debian 12 ships no longer has it. Blender's files stay as they are,
    and so does numpy after the import."""
    import numpy
    added = "bool" not in numpy.__dict__
    if added:
        numpy.bool = bool
    try:
        yield
    finally:
        if added:
            del numpy.bool


_COPY_SUFFIX = re.compile(r"^(.*)\.\d{3}$")


def reuse_materials(before):
    """A material the import made under the name of one the file had ("Brick.001" beside
    "Brick") gives way to that one: materials are the file's library, by name."""
    for material in list(bpy.data.materials):
        if material.name in before:
            continue
        match = _COPY_SUFFIX.match(material.name)
        if match and match.group(1) in before:
            material.user_remap(bpy.data.materials[match.group(1)])
            bpy.data.materials.remove(material)


def import_gltf(path):
    """Imports the .glb the core wrote; the objects it made."""
    before_materials = {material.name for material in bpy.data.materials}
    before_objects = set(bpy.data.objects)
    names = face_colours.prepare(path)
    with numpy_bool():
        bpy.ops.import_scene.gltf(filepath=path)
    made = [obj for obj in bpy.data.objects if obj not in before_objects]
    face_colours.finish(made, names)
    reuse_materials(before_materials)
    return made
