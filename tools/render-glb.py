# Renders a glTF file to a PNG with Blender, for the README's picture:
#     blender -b -P tools/render-glb.py -- IN.glb OUT.png [WIDTH HEIGHT]
# An empty scene, the file imported, a sun and a sky, a camera looking down at the
# model from the south-west and framing all of it; Cycles on the CPU.
import math
import sys

import bpy
import numpy
from mathutils import Vector

# Debian's Blender 3.4 imports glTF with numpy.bool, which newer numpy no longer has.
if "bool" not in numpy.__dict__:
    numpy.bool = bool


def arguments():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if len(args) < 2:
        sys.exit("usage: blender -b -P render-glb.py -- IN.glb OUT.png [WIDTH HEIGHT]")
    width = int(args[2]) if len(args) > 2 else 800
    height = int(args[3]) if len(args) > 3 else 500
    return args[0], args[1], width, height


def bounds(objects):
    corners = [obj.matrix_world @ Vector(c) for obj in objects for c in obj.bound_box]
    low = Vector(min(c[i] for c in corners) for i in range(3))
    high = Vector(max(c[i] for c in corners) for i in range(3))
    return low, high


def add_camera(scene, low, high):
    centre = (low + high) / 2
    size = (high - low).length
    data = bpy.data.cameras.new("Camera")
    data.lens = 40
    camera = bpy.data.objects.new("Camera", data)
    scene.collection.objects.link(camera)
    direction = Vector((-0.55, -1.0, 0.6)).normalized()
    camera.location = centre + direction * size * 0.95
    camera.rotation_euler = (centre - camera.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = camera


def add_light(scene):
    data = bpy.data.lights.new("Sun", type="SUN")
    data.energy = 3.5
    sun = bpy.data.objects.new("Sun", data)
    sun.rotation_euler = (math.radians(50), math.radians(10), math.radians(-35))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("Sky")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.75, 0.85, 1.0, 1.0)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.6
    scene.world = world


def main():
    source, target, width, height = arguments()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=source)
    scene = bpy.context.scene
    meshes = [obj for obj in scene.objects if obj.type == "MESH"]
    if not meshes:
        sys.exit("render-glb.py: no meshes in " + source)
    low, high = bounds(meshes)
    add_camera(scene, low, high)
    add_light(scene)
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 64
    # Debian builds Cycles without a denoiser.
    scene.cycles.use_denoising = False
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = target
    bpy.ops.render.render(write_still=True)


main()
