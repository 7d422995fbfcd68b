# Translate! as a person uses it, in Blender with a window (run under Xvfb with
# --enable-event-simulate): the panel's button, the run's question answered in its
# dialog, Esc cancelling a run that works, and a screenshot of the panel after a run.
#     blender --factory-startup --enable-event-simulate --python-exit-code 1
#             --python interactive_test.py -- ZIP CHROMABIND EXAMPLES WORK
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()
from chromabind import runs, session  # noqa: E402  (installed by set_up)

TABLE = os.path.join(args.work, "twice.aci")
with open(TABLE, "w") as out:
    out.write("Brick\t1\nGlass\t1\nGlass\t4\n")


def press(window, key):
    window.event_simulate(type=key, value='PRESS')
    window.event_simulate(type=key, value='RELEASE')


def view3d(window):
    area = next(a for a in window.screen.areas if a.type == 'VIEW_3D')
    return area, next(r for r in area.regions if r.type == 'WINDOW')


def walls(count):
    harness.empty_scene()
    for name in ("Brick", "Glass"):
        bpy.data.materials.new(name)
    mesh = bpy.data.meshes.new("wall")
    mesh.from_pydata([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)], [], [(0, 1, 2, 3)])
    for i in range(count):
        obj = bpy.data.objects.new("Wall %05d" % i, mesh if i else mesh.copy())
        obj.location = (1.2 * (i % 20), 3 * (i // 20), 1.2 * (i // 20 % 2))
        obj.color = (0.9734, 0, 0, 1) if i % 2 else (0, 0.9734, 0.9734, 1)
        bpy.context.scene.collection.objects.link(obj)


def translate(window, table=TABLE):
    area, region = view3d(window)
    with bpy.context.temp_override(window=window, area=area, region=region):
        bpy.ops.chromabind.translate('INVOKE_DEFAULT', filepath=table)


def file_browser():
    """The file browser's window and its parameters, once it is open."""
    for _ in range(50):
        for window in bpy.context.window_manager.windows:
            for area in window.screen.areas:
                if area.type == 'FILE_BROWSER' and area.spaces.active.params:
                    return window, area.spaces.active.params
        yield 0.1
    raise AssertionError("no file browser came up")


def wait_for_question():
    """Until the run waits on a box, and that box has had time to come up."""
    for _ in range(100):
        running = session.running()
        pending = running and running._pending
        if pending is not None and not pending._event.is_set():
            break
        yield 0.1
    yield 0.3


def answer(window, key):
    """Presses key until the box the run waits on has its answer: a box that is slow to
    come up under load takes the press the next time round."""
    yield from wait_for_question()
    pending = session.running()._pending
    for _ in range(50):
        press(window, key)
        yield 0.3
        if pending._event.is_set():
            return
    raise AssertionError("the box did not take %s" % key)


def wait_for_run_end(seconds=120):
    for _ in range(seconds * 10):
        if session.running() is None:
            return
        yield 0.1
    raise AssertionError("the run did not end")


def steps():
    window = bpy.context.window_manager.windows[0]
    press(window, 'ESC')  # the splash screen
    yield 0.5

    # As the panel's button runs it: the table from the file browser, which starts in the
    # .blend file's folder; then a question: its dialog comes up and the run waits, and
    # Return takes its default, Yes.
    walls(12)
    bpy.ops.wm.save_as_mainfile(filepath=os.path.join(args.work, "walls.blend"))
    translate(window, table="")
    browser = yield from file_browser()
    checks.equal(os.path.normpath(bpy.path.abspath(browser[1].directory.decode())),
                 os.path.normpath(args.work), "the file browser starts in the .blend's folder")
    browser[1].filename = os.path.basename(TABLE)
    yield 0.3
    yield from answer(browser[0], 'RET')
    yield from wait_for_question()
    checks.true(session.running() is not None, "the run waits for the question")
    checks.equal(runs.last, None, "no run has ended yet")
    yield from answer(window, 'RET')
    yield from wait_for_run_end()
    checks.equal(runs.last.boxes, [(runs.DIALOG, args.work, TABLE),
                                   (runs.QUESTION, "Material index 1 already defined\nContinue?",
                                    True)], "the table picked, the question answered Yes")
    checks.equal(sorted({o.material_slots[0].material.name for o in bpy.data.objects}),
                 ["Brick", "Glass"], "every wall got its material")

    # Esc while the run works: it stops, what it set stays, the rest keeps none.
    walls(6000)
    translate(window)
    yield from answer(window, 'RET')
    # Esc once the run has begun to set materials.
    while not any(o.material_slots and o.material_slots[0].material for o in bpy.data.objects):
        yield 0.01
    press(window, 'ESC')
    yield from wait_for_run_end()
    given = sum(1 for o in bpy.data.objects if o.material_slots and o.material_slots[0].material)
    checks.true(0 < given < 6000, "Esc stopped the run part way (%d of 6000 set)" % given)

    # The picture for the README: the example drawing imported with its table, then the
    # table changed (the walls' ACI 1 becomes Plaster) and translated again with "update all
    # entries" ticked; the sidebar's Chromabind tab after that run.
    # The import from its file browser, the drawing picked and Return pressed there.
    harness.empty_scene()
    area, region = view3d(window)
    with bpy.context.temp_override(window=window, area=area, region=region):
        bpy.ops.import_scene.chromabind_dxf(
            'INVOKE_DEFAULT', filepath=os.path.join(args.examples, "office.dxf"),
            table=os.path.join(args.examples, "office.aci"),
            materials=os.path.join(args.examples, "office-materials.json"))
    browser_window, _ = yield from file_browser()
    for _ in range(50):
        press(browser_window, 'RET')
        yield 0.3
        if len(bpy.context.window_manager.windows) == 1:
            break
    yield from wait_for_run_end()
    checks.true(any(o.type == 'MESH' and o.get("layer") == "A-WALL" for o in bpy.data.objects),
                "the drawing imported from the file browser")
    changed = os.path.join(args.work, "office.aci")
    with open(os.path.join(args.examples, "office.aci")) as source, open(changed, "w") as out:
        out.write(source.read().replace("Brick\t1", "Plaster\t1"))
    bpy.data.materials["Plaster"].diffuse_color = (0.85, 0.82, 0.72, 1)
    for obj in bpy.context.selected_objects:
        obj.select_set(False)
    bpy.context.view_layer.objects.active = None
    area, region = view3d(window)
    space = area.spaces.active
    space.show_region_ui = True
    space.shading.color_type = 'MATERIAL'
    with bpy.context.temp_override(window=window, area=area, region=region):
        bpy.ops.view3d.view_orbit(angle=0.55, type='ORBITUP')
        bpy.ops.view3d.view_orbit(angle=0.5, type='ORBITLEFT')
        bpy.ops.view3d.view_all()
    yield 0.3
    # A click on the sidebar's third tab (with no active object: Tool, View, Chromabind),
    # which stands there in this window of the factory settings.
    sidebar = next(r for r in area.regions if r.type == 'UI')
    x, y = sidebar.x + sidebar.width - 9, sidebar.y + sidebar.height - 132
    window.event_simulate(type='MOUSEMOVE', value='NOTHING', x=x, y=y)
    yield 0.1
    window.event_simulate(type='LEFTMOUSE', value='PRESS', x=x, y=y)
    window.event_simulate(type='LEFTMOUSE', value='RELEASE', x=x, y=y)
    yield 0.2
    window.event_simulate(type='MOUSEMOVE', value='NOTHING', x=x - 300, y=y - 300)
    bpy.context.window_manager.chromabind.update_all = True
    area, region = view3d(window)
    with bpy.context.temp_override(window=window, area=area, region=region):
        bpy.ops.chromabind.translate('INVOKE_DEFAULT', filepath=changed, update_all=True)
    yield from wait_for_run_end()
    checks.equal(runs.last.boxes[1:], [], "the changed table asks nothing")
    checks.true(all(o.material_slots[0].material.name == "Plaster" for o in bpy.data.objects
                    if o.get("aci") == 1), "the walls are plaster now")
    yield 0.5
    bpy.ops.screen.screenshot(filepath=os.path.join(args.work, "blender-panel.png"))
    checks.finish()


def driver():
    generator = steps()

    def tick():
        try:
            return next(generator)
        except StopIteration:
            bpy.ops.wm.quit_blender()
        except BaseException as error:
            print("FAILED:", repr(error))
            os._exit(1)
    return tick


bpy.app.timers.register(driver(), first_interval=1.0)
