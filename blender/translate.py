# Translate!: the plug-in's run over the scene's objects, with the table picked in
# Blender's file browser, its boxes as dialogs, its progress in the window manager's
# indicator with Esc cancelling, and the whole run one undo step.
import os

import bpy

from . import _core, hosts, runs, session, settings
from .scene_nodes import SceneNodes


def material_dir():
    """Where the table dialog starts: the .blend file's folder, if it has one."""
    return os.path.dirname(bpy.data.filepath) if bpy.data.filepath else ""


def report_boxes(operator, log):
    """The run's error and information boxes, and what the host said beside them, as the
    operator's reports: a script sees them, and an error box raises there."""
    for note in log.notes:
        operator.report({'WARNING'}, note)
    for text in log.texts(runs.ERROR):
        operator.report({'ERROR'}, text)
    for text in log.texts(runs.INFO):
        operator.report({'INFO'}, text)


def report_end(operator, log, result, nodes):
    """Reports how the run ended; the operator's return value."""
    report_boxes(operator, log)
    if not result.reached_end:
        operator.report({'WARNING'}, "Chromabind: " + (log.stop_reason or "the run stopped") +
                        "; nothing was changed")
        return {'CANCELLED'}
    if result.cancelled:
        operator.report({'INFO'}, "Chromabind: cancelled after %d of %d %s, %d changed"
                        % (result.handled_before_cancel, result.collected, nodes.noun,
                           result.assigned))
    else:
        operator.report({'INFO'}, "Chromabind: %d of %d %s changed"
                        % (result.assigned, result.collected, nodes.noun_explained))
    return {'FINISHED'}


class CHROMABIND_OT_translate(bpy.types.Operator):
    """Give the scene's mesh objects the materials an ACI Material Table names for their ACI numbers"""
    bl_idname = "chromabind.translate"
    # The label of the run's undo step.
    bl_label = "Chromabind"
    bl_options = {'UNDO'}

    filepath: bpy.props.StringProperty(
        name="ACI Material Table", subtype='FILE_PATH', options={'SKIP_SAVE'},
        description="The table; without it, the file browser asks for one")
    answers: bpy.props.StringProperty(
        name="Answers", options={'SKIP_SAVE'},
        description="Yes or no for each question of the run, in order (\"yes, no\"); the "
                    "questions past them take Yes to All")
    yes: bpy.props.BoolProperty(
        name="Yes to All", options={'SKIP_SAVE'},
        description="Answer Yes to the questions the answers do not cover")
    cancel_after: bpy.props.IntProperty(
        name="Cancel After", default=-1, min=-1, options={'HIDDEN', 'SKIP_SAVE'},
        description="Cancel the run after this many objects, as Esc does (-1: never)")

    @classmethod
    def poll(cls, context):
        return session.running() is None

    def _options(self):
        return {name: getattr(self, name) for name in settings.LABELS}

    def execute(self, context):
        nodes = SceneNodes(context.scene)
        frontend = hosts.Frontend(context, nodes)
        try:
            answers = runs.Answers(self.answers, self.yes)
        except ValueError as error:
            self.report({'ERROR'}, str(error))
            return {'CANCELLED'}
        host = hosts.ScriptedHost(frontend, bpy.path.abspath(self.filepath), answers,
                                  self.cancel_after)
        try:
            result = _core.translate(nodes.nodes, nodes.library(), host,
                                     material_dir=material_dir(), **self._options())
        finally:
            frontend.progress_end()
        runs.remember(frontend.log)
        return report_end(self, frontend.log, result, nodes)

    def invoke(self, context, event):
        nodes = SceneNodes(context.scene)
        self._frontend = hosts.Frontend(context, nodes)
        options = self._options()
        library = nodes.library()

        def job(host):
            return _core.translate(nodes.nodes, library, host, material_dir=material_dir(),
                                   **options)

        self._session = session.Session(job, table=bpy.path.abspath(self.filepath))
        self._timer = context.window_manager.event_timer_add(0.005, window=context.window)
        context.window_manager.modal_handler_add(self)
        return {'RUNNING_MODAL'}

    def modal(self, context, event):
        if event.type == 'ESC' and event.value == 'PRESS' and self._frontend.progress_up:
            self._session.cancel.set()
        if event.type == 'TIMER' and self._session.pump(self._frontend):
            return self._finish(context)
        # The host is busy while the run works: it takes no other input.
        return {'RUNNING_MODAL'}

    def _finish(self, context):
        context.window_manager.event_timer_remove(self._timer)
        self._frontend.progress_end()
        runs.remember(self._frontend.log)
        hosts.redraw_all(context.window_manager)
        if self._session.error is not None:
            self.report({'ERROR'}, "Chromabind: %s" % self._session.error)
            # What was set before is one undo step all the same.
            return {'FINISHED'} if self._frontend.applied else {'CANCELLED'}
        return report_end(self, self._frontend.log, self._session.result, self._frontend.nodes)

    def cancel(self, context):
        self._session.close()
        context.window_manager.event_timer_remove(self._timer)
        self._frontend.progress_end()


CHROMABIND_OT_translate.__annotations__.update(settings.option_properties())


def register():
    bpy.utils.register_class(CHROMABIND_OT_translate)


def unregister():
    bpy.utils.unregister_class(CHROMABIND_OT_translate)
