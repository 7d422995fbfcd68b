# The plug-in's message boxes and its open dialog as Blender dialogs. Each answers a
# Reply of the session that asked; a box stays up until it is answered.
import itertools
import os

import bpy

from . import runs

_replies = {}
_numbers = itertools.count(1)

ICONS = {runs.QUESTION: 'QUESTION', runs.ERROR: 'ERROR', runs.INFO: 'INFO'}


def _held(reply):
    number = next(_numbers)
    _replies[number] = reply
    return number


def _answer(number, value):
    reply = _replies.pop(number, None)
    if reply is not None:
        reply.give(value)


def show(kind, text, reply, log):
    """Puts up the box or dialog of kind; its answer goes to reply and into log."""
    def answered(value):
        log.add(kind, text, value)
        reply.give(value)

    number = _held(_Logged(answered, reply.fallback))
    if kind == runs.DIALOG:
        bpy.ops.chromabind.choose_table('INVOKE_DEFAULT', directory=text, reply=number)
    else:
        bpy.ops.chromabind.message('INVOKE_DEFAULT', kind=kind, text=text, reply=number)


class _Logged:
    def __init__(self, answered, fallback):
        self.give = answered
        self.fallback = fallback


class CHROMABIND_OT_message(bpy.types.Operator):
    """A box of the run: the question's Yes or No, or the error's or information's OK"""
    bl_idname = "chromabind.message"
    bl_label = "Chromabind"
    bl_options = {'INTERNAL'}

    kind: bpy.props.EnumProperty(items=[(runs.QUESTION, "Question", ""),
                                        (runs.ERROR, "Error", ""),
                                        (runs.INFO, "Information", "")])
    text: bpy.props.StringProperty()
    answer: bpy.props.EnumProperty(name="Answer", items=[('YES', "Yes", ""), ('NO', "No", "")])
    reply: bpy.props.IntProperty()

    def invoke(self, context, event):
        longest = max(len(line) for line in self.text.split("\n"))
        width = max(260, min(900, 7 * longest + 60))
        return context.window_manager.invoke_props_dialog(self, width=width)

    def draw(self, context):
        column = self.layout.column(align=True)
        for i, line in enumerate(self.text.split("\n")):
            column.label(text=line, icon=ICONS[self.kind] if i == 0 else 'BLANK1')
        if self.kind == runs.QUESTION:
            self.layout.row().prop(self, "answer", expand=True)

    def execute(self, context):
        _answer(self.reply, self.answer == 'YES' if self.kind == runs.QUESTION else None)
        return {'FINISHED'}

    def cancel(self, context):
        # Esc: No for a question, as the box's safe answer; OK for the others.
        _answer(self.reply, False if self.kind == runs.QUESTION else None)


class CHROMABIND_OT_choose_table(bpy.types.Operator):
    """Pick the ACI Material Table"""
    bl_idname = "chromabind.choose_table"
    bl_label = "Open"
    bl_options = {'INTERNAL'}

    filepath: bpy.props.StringProperty(subtype='FILE_PATH')
    directory: bpy.props.StringProperty(subtype='DIR_PATH')
    filter_glob: bpy.props.StringProperty(default="*.aci;*.txt", options={'HIDDEN'})
    reply: bpy.props.IntProperty()

    def invoke(self, context, event):
        if self.directory:
            self.filepath = os.path.join(self.directory, "")
        context.window_manager.fileselect_add(self)
        return {'RUNNING_MODAL'}

    def execute(self, context):
        path = bpy.path.abspath(self.filepath)
        # As the plug-in's dialog: a name typed without extension gets .txt.
        if not os.path.splitext(path)[1]:
            path += ".txt"
        if not os.path.isfile(path):
            # The dialog hands out only a file that is there: the user picks again.
            self.report({'WARNING'}, "\"%s\": file does not exist" % path)
            bpy.ops.chromabind.choose_table('INVOKE_DEFAULT', directory=os.path.dirname(path),
                                            reply=self.reply)
            return {'CANCELLED'}
        _answer(self.reply, path)
        return {'FINISHED'}

    def cancel(self, context):
        _answer(self.reply, "")


register, _unregister_classes = bpy.utils.register_classes_factory(
    (CHROMABIND_OT_message, CHROMABIND_OT_choose_table))


def unregister():
    _unregister_classes()
    # A session still waiting gets its fallback answers.
    for number in list(_replies):
        reply = _replies.pop(number)
        reply.give(reply.fallback)
