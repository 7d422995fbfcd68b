# What the Blender tests share: the add-on installed from its zip, as Blender's add-on
# preferences install it, into a folder of the test's own; scenes emptied; checks that
# are all reported before the test fails.
#     blender -b --factory-startup --python-exit-code 1 --python TEST.py -- ZIP CHROMABIND EXAMPLES WORK
import os
import shutil
import sys

import bpy


class Arguments:
    def __init__(self):
        args = sys.argv[sys.argv.index("--") + 1:]
        self.zip, self.command, self.examples, self.work = args[:4]

    def file(self, name, text):
        """A file of the test's own in the work folder (a table); its path."""
        path = os.path.join(self.work, name)
        with open(path, "w") as out:
            out.write(text)
        return path


def set_up():
    """The arguments, with the add-on installed and enabled and the work folder empty.
    BLENDER_USER_SCRIPTS and TMPDIR name folders inside it, so nothing outside is touched."""
    args = Arguments()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    bpy.ops.preferences.addon_install(filepath=args.zip)
    bpy.ops.preferences.addon_enable(module="chromabind")
    return args


def empty_scene():
    for data in (bpy.data.objects, bpy.data.meshes, bpy.data.materials, bpy.data.cameras,
                 bpy.data.lights, bpy.data.collections):
        for block in list(data):
            data.remove(block)


def check_undo(checks, record, **run):
    """One undo takes a whole Translate! run back, by what record() shows, and redo makes
    it again. Headless, the undo stack needs a first step, and a script's operator pushes
    its step only when asked to."""
    bpy.ops.ed.undo_push(message="before the run")
    before = record()
    bpy.ops.chromabind.translate('EXEC_DEFAULT', True, **run)
    changed = record()
    checks.true(changed != before, "the run changed materials")
    bpy.ops.ed.undo()
    checks.equal(record(), before, "one undo restores every material")
    bpy.ops.ed.redo()
    checks.equal(record(), changed, "redo makes the run again")


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, got, expected, what):
        if got != expected:
            self.failures.append("%s:\n  got      %r\n  expected %r" % (what, got, expected))

    def true(self, condition, what):
        if not condition:
            self.failures.append(what)

    def finish(self):
        for failure in self.failures:
            print("FAILED:", failure)
        if self.failures:
            raise AssertionError("%d checks failed" % len(self.failures))
        print("all checks passed")
