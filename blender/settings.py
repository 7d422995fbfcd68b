# The panel's four settings. They live in the window manager, which no .blend file
# keeps: each start of Blender (each load of the add-on) begins with the defaults, and
# closing the sidebar keeps them.
import bpy

LABELS = {
    "update_all": "update all entries",
    "strict": "strict ACI checking",
    "filter": "filter ACI colors",
    "verbose": "verbose",
}


def option_properties():
    """The four settings as operator or panel properties, with the plug-in's defaults."""
    return {
        "update_all": bpy.props.BoolProperty(
            name=LABELS["update_all"], default=False,
            description="Also replace the materials that objects already have"),
        "strict": bpy.props.BoolProperty(
            name=LABELS["strict"], default=True,
            description="Only colours of the palette match; off: the nearest palette colour"),
        "filter": bpy.props.BoolProperty(
            name=LABELS["filter"], default=True,
            description="Match against the gamma-filtered palette; off: the plain palette"),
        "verbose": bpy.props.BoolProperty(
            name=LABELS["verbose"], default=True,
            description="Ask about repeated and invalid numbers and missing materials, and "
                        "show the summary"),
    }


class ChromabindSettings(bpy.types.PropertyGroup):
    __annotations__ = option_properties()


def of(context):
    return context.window_manager.chromabind


def register():
    bpy.utils.register_class(ChromabindSettings)
    bpy.types.WindowManager.chromabind = bpy.props.PointerProperty(type=ChromabindSettings)


def unregister():
    del bpy.types.WindowManager.chromabind
    bpy.utils.unregister_class(ChromabindSettings)
