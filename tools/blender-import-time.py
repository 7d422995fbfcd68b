# Times Blender's glTF import of one file into an empty scene:
#     blender -b --factory-startup -P tools/blender-import-time.py -- FILE.glb
# Prints "FILE.glb: N objects, S s".
import os
import sys
import time

import bpy
import numpy

# Debian's Blender 3.4 imports glTF with numpy.bool, which newer numpy no longer has.
if "bool" not in numpy.__dict__:
    numpy.bool = bool

source = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
start = time.perf_counter()
bpy.ops.import_scene.gltf(filepath=source)
seconds = time.perf_counter() - start
print(f"{os.path.basename(source)}: {len(bpy.data.objects)} objects, {seconds:.2f} s", flush=True)
