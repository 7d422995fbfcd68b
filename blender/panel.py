# The utility's panel in the 3D view's sidebar, tab "Chromabind": the settings,
# Translate! and Close, and About below it, rolled up.
import bpy

from . import bl_info, session, settings

ABOUT_LINES = (
    "Chromabind %d.%d" % bl_info["version"][:2],
    "Mar 7th, 2001",
    "by the Chromabind authors",
    "example.org/chromabind",
    "Chromabind home page",
)


class VIEW3D_PT_chromabind(bpy.types.Panel):
    bl_space_type = 'VIEW_3D'
    bl_region_type = 'UI'
    bl_category = "Chromabind"
    bl_label = "Chromabind"

    def draw(self, context):
        values = settings.of(context)
        layout = self.layout
        box = layout.box()
        box.label(text="Translation settings")
        for name in ("update_all", "strict", "filter", "verbose"):
            box.prop(values, name)
        working = session.running() is not None
        row = layout.row()
        row.scale_y = 1.3
        # Latching, as the plug-in's button: pressed while the run works.
        translate = row.operator("chromabind.translate", text="Translate!", depress=working)
        for name in settings.LABELS:
            setattr(translate, name, getattr(values, name))
        close = layout.operator("wm.context_toggle", text="Close")
        close.data_path = "space_data.show_region_ui"


class VIEW3D_PT_chromabind_about(bpy.types.Panel):
    bl_space_type = 'VIEW_3D'
    bl_region_type = 'UI'
    bl_category = "Chromabind"
    bl_label = "About"
    bl_options = {'DEFAULT_CLOSED'}

    def draw(self, context):
        column = self.layout.column(align=True)
        column.alignment = 'CENTER'
        for line in ABOUT_LINES:
            column.label(text=line)


register, unregister = bpy.utils.register_classes_factory(
    (VIEW3D_PT_chromabind, VIEW3D_PT_chromabind_about))
