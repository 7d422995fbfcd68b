# File > Import > DXF with ACI materials: the core reads the drawing, translates it with
# its table and writes glTF into a temporary folder, as chromabind translate --output
# does; Blender's glTF importer brings that in, and the folder goes.
import os
import shutil
import tempfile

import bpy
from bpy_extras.io_utils import ImportHelper

from . import _core, gltf_import, hosts, runs, session, settings, textures
from .translate import report_boxes


class IMPORT_SCENE_OT_chromabind_dxf(bpy.types.Operator, ImportHelper):
    """Import a DXF drawing with the materials its ACI Material Table names"""
    bl_idname = "import_scene.chromabind_dxf"
    bl_label = "Import DXF with ACI materials"
    bl_options = {'UNDO'}

    filename_ext = ".dxf"
    filter_glob: bpy.props.StringProperty(default="*.dxf", options={'HIDDEN'})
    table: bpy.props.StringProperty(
        name="ACI Material Table", subtype='FILE_PATH',
        description="The drawing's table; empty: the .aci file beside the drawing, if there is "
                    "one, else the drawing comes without materials")
    materials: bpy.props.StringProperty(
        name="Material Library", subtype='FILE_PATH',
        description="A material library (.json) with the materials' looks; empty: the table's "
                    "names in the palette colours")
    layers: bpy.props.StringProperty(
        name="Layer Material Table", subtype='FILE_PATH',
        description="Objects on a layer it names take its material, whatever their colour; "
                    "empty: none")
    units: bpy.props.EnumProperty(
        name="Units", default='DRAWING',
        items=[('DRAWING', "The drawing's", "The unit the drawing says; metres when it says none")] +
              [(unit, unit, "The drawing's coordinates are in " + unit)
               for unit in _core.unit_symbols().split(", ")],
        description="The unit of the drawing's coordinates; the import is in metres")
    merge: bpy.props.EnumProperty(
        name="Merge", default='layer',
        items=[('layer', "By Layer", "An object per layer"),
               ('material', "By Material", "An object per material"),
               ('none', "None", "An object per entity")],
        description="How the drawing's entities become objects")
    smooth: bpy.props.FloatProperty(
        name="Smooth", default=0.0, min=0.0, max=180.0,
        description="Faces meeting at less than this many degrees share smooth normals; 0: flat")
    filter: settings.option_properties()["filter"]
    verbose: settings.option_properties()["verbose"]
    answers: bpy.props.StringProperty(
        name="Answers", options={'SKIP_SAVE'},
        description="Yes or no for each question of the run, in order; the questions past "
                    "them take Yes to All")
    yes: bpy.props.BoolProperty(name="Yes to All", options={'SKIP_SAVE'})
    interactive: bpy.props.BoolProperty(options={'HIDDEN', 'SKIP_SAVE'})

    @classmethod
    def poll(cls, context):
        return session.running() is None

    def draw(self, context):
        layout = self.layout
        layout.use_property_split = True
        for name in ("table", "materials", "layers", "units", "merge", "smooth", "filter",
                     "verbose"):
            layout.prop(self, name)

    def invoke(self, context, event):
        self.interactive = True
        return ImportHelper.invoke(self, context, event)

    def _job(self, output):
        drawing = bpy.path.abspath(self.filepath)
        table = bpy.path.abspath(self.table) if self.table else ""
        materials = bpy.path.abspath(self.materials) if self.materials else ""
        layers = bpy.path.abspath(self.layers) if self.layers else ""
        options = {"filter": self.filter, "verbose": self.verbose,
                   "units": "" if self.units == 'DRAWING' else self.units,
                   "merge": self.merge, "smooth": self.smooth}

        def job(host):
            return _core.import_drawing(drawing, output, host, table=table, materials=materials,
                                        layers=layers, **options)
        return job

    def execute(self, context):
        self._folder = tempfile.mkdtemp(prefix="chromabind-")
        self._output = os.path.join(self._folder, "drawing.glb")
        self._frontend = hosts.Frontend(context)
        if self.interactive:
            self._session = session.Session(self._job(self._output))
            self._timer = context.window_manager.event_timer_add(0.005, window=context.window)
            context.window_manager.modal_handler_add(self)
            return {'RUNNING_MODAL'}
        try:
            answers = runs.Answers(self.answers, self.yes)
            host = hosts.ScriptedHost(self._frontend, "", answers)
            result = self._job(self._output)(host)
            return self._imported(result)
        except ValueError as error:
            self.report({'ERROR'}, str(error))
            return {'CANCELLED'}
        finally:
            self._clean_up()

    def modal(self, context, event):
        if event.type == 'ESC' and event.value == 'PRESS' and self._frontend.progress_up:
            self._session.cancel.set()
        if event.type == 'TIMER' and self._session.pump(self._frontend):
            context.window_manager.event_timer_remove(self._timer)
            try:
                if self._session.error is not None:
                    self.report({'ERROR'}, "Chromabind: %s" % self._session.error)
                    return {'CANCELLED'}
                return self._imported(self._session.result)
            finally:
                self._clean_up()
        return {'RUNNING_MODAL'}

    def cancel(self, context):
        self._session.close()
        context.window_manager.event_timer_remove(self._timer)
        self._clean_up()

    def _clean_up(self):
        self._frontend.progress_end()
        runs.remember(self._frontend.log)
        shutil.rmtree(self._folder, ignore_errors=True)

    def _imported(self, result):
        """Imports what the core wrote and reports; the operator's return value."""
        name = os.path.basename(self.filepath)
        if result.error:
            self.report({'ERROR'}, result.error)
            return {'CANCELLED'}
        if result.skipped:
            self.report({'INFO'}, "%s: %s" % (name, result.skipped))
        for note in result.notes:
            self.report({'INFO'}, "%s: %s" % (name, note))
        report_boxes(self, self._frontend.log)
        run = result.run
        if result.table and (not run.reached_end or run.cancelled):
            why = ("cancelled after %d of %d nodes" % (run.handled_before_cancel, run.collected)
                   if run.cancelled else self._frontend.log.stop_reason or "the run stopped")
            self.report({'WARNING'}, "Chromabind: %s; nothing was imported" % why)
            return {'CANCELLED'}
        objects = gltf_import.import_gltf(self._output)
        textures.remember_tiles(result.tiles)
        if result.table:
            self.report({'INFO'}, "Chromabind: %s imported with %s, %d objects"
                        % (name, os.path.basename(result.table), len(objects)))
        else:
            self.report({'INFO'}, "Chromabind: %s imported without materials: no ACI Material "
                        "Table was given and none is beside it" % name)
        return {'FINISHED'}


def menu_entry(self, context):
    self.layout.operator(IMPORT_SCENE_OT_chromabind_dxf.bl_idname,
                         text="DXF with ACI materials (.dxf)")


def register():
    bpy.utils.register_class(IMPORT_SCENE_OT_chromabind_dxf)
    bpy.types.TOPBAR_MT_file_import.append(menu_entry)


def unregister():
    bpy.types.TOPBAR_MT_file_import.remove(menu_entry)
    bpy.utils.unregister_class(IMPORT_SCENE_OT_chromabind_dxf)
