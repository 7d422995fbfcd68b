# Chromabind for Blender: the utility panel of the plug-in in the 3D view's sidebar and
# an importer of DXF drawings with their ACI materials. Its logic is the Chromabind core,
# the module _core built beside these files.
bl_info = {
    "name": "Chromabind",
    "author": "the Chromabind developers",
    "version": (4, 0, 0, 16),
    "blender": (3, 4, 0),
    "location": "View3D > Sidebar > Chromabind; File > Import > DXF with ACI materials (.dxf)",
    "description": "Gives objects the materials of their ACI colours through an ACI Material Table",
    "category": "Import-Export",
}

import bpy

from . import dialogs, import_drawing, panel, settings, translate

_modules = (settings, dialogs, translate, import_drawing, panel)


def register():
    for module in _modules:
        module.register()


def unregister():
    for module in reversed(_modules):
        module.unregister()
