# A textured material of the library at its real size wherever Translate! puts it. The
# import's faces come with the texture coordinates the glTF writer projected for their
# material's tile; a face that takes a textured material later (a table that makes the
# roof brick) has none, or those of another tile. The import keeps each textured
# material's tile on the material, and the faces the run gives it get the writer's box
# projection of that tile, from their corners in the scene's metres.
import numpy

from . import _core

TILE = "texture_tile"


def remember_tiles(tiles):
    """tiles: material name -> (width, height) of one tile in metres, as the drawing's
    library gives them."""
    import bpy
    for name, size in tiles.items():
        material = bpy.data.materials.get(name)
        if material is not None:
            material[TILE] = list(size)


def tile_of(material):
    tile = material.get(TILE) if material is not None else None
    if tile is None or len(tile) != 2 or not all(value > 0 for value in tile):
        return None
    return float(tile[0]), float(tile[1])


def project(obj, faces, material):
    """Gives the faces (a mask over the mesh's faces) the texture coordinates of the
    material's tile, when it has one."""
    tile = tile_of(material)
    mesh = obj.data
    if tile is None or mesh is None or not faces.any():
        return
    starts = numpy.empty(len(mesh.polygons), dtype=numpy.int64)
    sizes = numpy.empty(len(mesh.polygons), dtype=numpy.int64)
    mesh.polygons.foreach_get("loop_start", starts)
    mesh.polygons.foreach_get("loop_total", sizes)
    chosen = numpy.flatnonzero(faces)
    loops = numpy.concatenate([numpy.arange(starts[f], starts[f] + sizes[f]) for f in chosen])
    vertex_of_loop = numpy.empty(len(mesh.loops), dtype=numpy.int64)
    mesh.loops.foreach_get("vertex_index", vertex_of_loop)
    local = numpy.empty(len(mesh.vertices) * 3, dtype=numpy.float64)
    mesh.vertices.foreach_get("co", local)
    # The scene's coordinates are the drawing's, in metres with Z up, as the importer
    # turned glTF's Y up back.
    world = numpy.array(obj.matrix_world, dtype=numpy.float64)
    points = local.reshape(-1, 3)[vertex_of_loop[loops]] @ world[:3, :3].T + world[:3, 3]
    uvs = numpy.array(_core.box_uvs(points.ravel().tolist(), sizes[chosen].tolist(), *tile),
                      dtype=numpy.float32).reshape(-1, 2)
    # Blender's v runs upwards, glTF's downwards: the importer turns it as well.
    uvs[:, 1] = 1.0 - uvs[:, 1]
    layer = mesh.uv_layers.active or mesh.uv_layers.new(name="UVMap")
    every = numpy.empty(len(mesh.loops) * 2, dtype=numpy.float32)
    layer.data.foreach_get("uv", every)
    every = every.reshape(-1, 2)
    every[loops] = uvs
    layer.data.foreach_set("uv", every.ravel())
