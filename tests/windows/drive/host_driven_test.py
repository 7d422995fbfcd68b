"""The Windows host application driven from outside, as a person drives it: started with
wine in a folder of its own, keys and clicks through the X server, what it shows read
from screenshots and from what it puts on the clipboard, what it wrote read from its
files.

  host_driven_test.py HOST.EXE EXAMPLES_FOLDER [OUTPUT_FOLDER]

Runs inside the X server and Wine prefix of tools/test-windows.sh (DISPLAY, WINEPREFIX).
Each test's files and the screenshots of its steps are left in OUTPUT_FOLDER (default: the
temporary folder), one folder per test."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import looks  # noqa: E402

HOST = EXAMPLES = OUTPUT = None


class HostDriven(unittest.TestCase):
    def setUp(self):
        # Each test's files and screenshots stay there until the next run.
        self.folder = os.path.join(OUTPUT, self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.process = None
        self.shots = 0

    def tearDown(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def copy(self, name, to="office", crlf=False):
        os.makedirs(os.path.join(self.folder, to), exist_ok=True)
        target = os.path.join(self.folder, to, name)
        with open(os.path.join(EXAMPLES, name), "rb") as source:
            data = source.read()
        if crlf:
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        with open(target, "wb") as out:
            out.write(data)
        return target

    def start(self, *arguments, cwd, title):
        self.process = subprocess.Popen(["wine", HOST, *arguments], cwd=cwd,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = desktop.wait_for_window("Chromabind host - " + title)
        self.frame = desktop.geometry(self.window)
        time.sleep(0.5)

    def shot(self, step):
        screen = desktop.screenshot()
        self.shots += 1
        screen.save(os.path.join(self.folder, "%02d-%s.ppm" % (self.shots, step.replace(" ", "-"))))
        return screen

    def window_box(self):
        x, y, width, height = self.frame
        return looks.Box(x, y, x + width, y + height)

    def answer_boxes(self, caption="Chromabind"):
        """Presses Enter on the run's message boxes until none is left."""
        while True:
            try:
                desktop.wait_for_window(caption, seconds=3)
            except AssertionError:
                return
            desktop.key("Return")

    def open_utility_and_run(self, table):
        desktop.key("F6", "Down", "Return")
        # From the first check box to Translate!.
        desktop.key("Tab", "Tab", "Tab", "Return")
        desktop.wait_for_window("Open")
        desktop.type_text(table)
        desktop.key("Return")
        self.answer_boxes()

    # The utility list and the panel's rollouts, by keyboard alone: each step as a person
    # takes it, from the window as it opens, and what the screen must show after it.
    def test_keyboard_table(self):
        self.copy("office.json")
        self.start("office.json", cwd=os.path.join(self.folder, "office"), title="office.json")

        def node_list(screen):
            listed = looks.utility_list(screen, self.frame)
            x, y, width, height = self.frame
            return looks.Box(x + 6, y + 60, listed.left - 30, y + height - 30)

        def node_list_cue(screen):
            self.assertTrue(looks.dotted_runs(screen, node_list(screen)), "no cue in the node list")

        def swatch_kept(screen):
            nodes = node_list(screen)
            rows = looks.highlighted_rows(screen, nodes)
            self.assertTrue(rows, "no row selected")
            band = looks.Box(nodes.left, rows[0], nodes.right, rows[-1] + 1)
            # House-Wall-North-1 is #FC0000.
            self.assertIsNotNone(looks.bounds_of(screen, band, lambda p: p == (252, 0, 0)),
                                 "the selected row lost its swatch")

        def utility_line_selected(screen):
            listed = looks.utility_list(screen, self.frame)
            rows = looks.highlighted_rows(screen, listed)
            self.assertTrue(rows, "nothing is selected in the utility list")
            band = looks.Box(listed.left, rows[0], listed.right, rows[-1] + 1)
            self.assertGreater(rows[0], listed.top + 8, "the heading is selected")
            text = looks.bounds_of(screen, band, lambda p: p == looks.WHITE)
            # The heading starts at the left edge; a utility is indented under it.
            self.assertGreater(text.left - listed.left, 6, "the selected line is no utility")

        def panel_empty(screen):
            self.assertIsNone(looks.ink(screen, looks.command_panel(screen, self.frame)),
                              "a utility opened")

        def panel_open(screen):
            drawn = looks.ink(screen, looks.command_panel(screen, self.frame))
            self.assertIsNotNone(drawn, "no rollout in the panel")
            self.panel_bottom = drawn.bottom
            # The README's picture of the host with the panel open.
            screen.save_window(self.frame, os.path.join(OUTPUT, "host-panel.png"))

        def cue_on_last_title(screen):
            panel = looks.command_panel(screen, self.frame)
            runs = looks.dotted_runs(screen, panel)
            self.assertTrue(runs, "no focus cue in the panel")
            drawn = looks.ink(screen, panel)
            self.assertGreater(min(y for x, y in runs), drawn.bottom - 24,
                               "the cue is not on the About title, the lowest in the panel")
            self.title_cue = min(y for x, y in runs)

        def cue_still_on_title(screen):
            runs = looks.dotted_runs(screen, looks.command_panel(screen, self.frame))
            self.assertTrue(runs, "no focus cue in the panel")
            self.assertEqual(min(y for x, y in runs), self.title_cue, "the title lost the focus")

        def about_rolled_down(screen):
            drawn = looks.ink(screen, looks.command_panel(screen, self.frame))
            self.assertGreater(drawn.bottom, self.panel_bottom + 40, "About did not roll down")

        steps = [
            ("The node list as the window opens", [], [node_list_cue]),
            ("Down in the node list", ["Down", "Down"], [swatch_kept, node_list_cue]),
            ("F6 and Down", ["F6", "Down"], [utility_line_selected, panel_empty]),
            ("End", ["End"], [utility_line_selected, panel_empty]),
            ("Enter", ["Return"], [utility_line_selected, panel_open]),
            ("Tab to a rollout title", ["Tab"] * 6, [cue_on_last_title]),
            ("Space on it", ["space"], [about_rolled_down, cue_still_on_title]),
        ]
        for step, keys, checks in steps:
            with self.subTest(step=step):
                desktop.key(*keys)
                time.sleep(0.4)
                screen = self.shot(step)
                for check in checks:
                    check(screen)
                self.assertLessEqual(looks.cue_count(screen, self.window_box()), 1,
                                     "more than one focus cue")

    def test_open_with_changes_asks_about_the_open_document_first(self):
        self.copy("office.json")
        table = self.copy("office.aci")
        self.copy("office.dxf", to="lone")
        os.rename(os.path.join(self.folder, "lone", "office.dxf"),
                  os.path.join(self.folder, "lone", "plan.dxf"))
        self.start("office.json", cwd=os.path.join(self.folder, "office"), title="office.json")
        self.open_utility_and_run("office.aci")
        desktop.wait_for_window("Chromabind host - office.json *")

        desktop.key("ctrl+o")
        desktop.wait_for_window("Chromabind host")
        self.shot("the question")
        self.assertNotIn("Open Scene", desktop.window_names(), "the file was asked for first")
        desktop.key("n")
        desktop.wait_for_window("Open Scene")
        desktop.type_text(os.path.join(self.folder, "lone", "plan.dxf").replace("/", "\\"))
        desktop.key("Return")
        desktop.wait_for_window("Materials for plan.dxf: pick its ACI Material Table")
        desktop.type_text(table.replace("/", "\\"))
        desktop.key("Return")
        desktop.wait_for_window("Chromabind host - plan.dxf")

    def test_messages_pane_lists_what_reading_the_drawing_said(self):
        for name in ("office.dxf", "office.aci"):
            self.copy(name)
        self.start("office.dxf", cwd=os.path.join(self.folder, "office"), title="office.dxf")
        desktop.key("ctrl+m")
        # From the node list into the pane, everything selected and copied.
        desktop.key("F6", "ctrl+Home", "ctrl+shift+End", "ctrl+c")
        time.sleep(0.5)
        self.shot("messages")
        lines = desktop.clipboard().strip().splitlines()
        self.assertEqual(lines[0], "office.dxf: 2 texts skipped")
        # Then what the reader assumed (units, code page), each line as the command says it.
        self.assertEqual([line for line in lines if not line.startswith("office.dxf: ")], [])

    # Opened by a relative path; the table dialog picks a table in another folder, which
    # moves the current folder there; File > Save writes the opened file and nothing else.
    def test_save_after_the_table_dialog_writes_the_opened_file_only(self):
        scene = self.copy("office.json", crlf=True)
        self.copy("office.aci", to="tables")
        before = self.contents()
        self.start("office.json", cwd=os.path.join(self.folder, "office"), title="office.json")
        self.open_utility_and_run("..\\tables\\office.aci")
        desktop.wait_for_window("Chromabind host - office.json *")
        # The README's picture of the host after a run, its status line saying what changed.
        self.shot("translated").save_window(self.frame, os.path.join(OUTPUT, "host-translated.png"))
        desktop.key("ctrl+s")
        desktop.wait_for_window("Chromabind host - office.json")
        self.shot("saved")
        self.process.kill()
        self.process.wait()

        after = self.contents()
        self.assertEqual(sorted(after), sorted(before), "files came or went")
        changed = [name for name in before if before[name] != after[name]]
        self.assertEqual(changed, [scene])
        # Byte for byte but for the material lines, CR LF kept.
        old_lines, new_lines = before[scene].split(b"\r\n"), after[scene].split(b"\r\n")
        self.assertEqual(len(new_lines), len(old_lines))
        self.assertNotIn(b"\n", b"".join(new_lines), "a line end that is not CR LF")
        differing = [new for old, new in zip(old_lines, new_lines) if old != new]
        self.assertTrue(differing)
        self.assertEqual([line for line in differing if b'"material"' not in line], [])
        with open(scene, encoding="utf-8") as saved, \
                open(os.path.join(EXAMPLES, "office.json"), encoding="utf-8") as example:
            written, original = json.load(saved), json.load(example)
        self.assertEqual(written["materials"], original["materials"])
        self.assertEqual(Materials(written["root"])["House-Wall-North-1"], "Brick")
        self.assertEqual(Names(written["root"]), Names(original["root"]))

    def contents(self):
        files = {}
        for folder, _, names in os.walk(self.folder):
            for name in names:
                if not name.endswith((".ppm", ".png")):
                    with open(os.path.join(folder, name), "rb") as data:
                        files[os.path.join(folder, name)] = data.read()
        return files


def Nodes(node):
    yield node
    for child in node.get("children", []):
        yield from Nodes(child)


def Materials(root):
    return {node.get("name"): node.get("material") for node in Nodes(root)}


def Names(root):
    return [node.get("name") for node in Nodes(root)]


if __name__ == "__main__":
    HOST, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    OUTPUT = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(
        tempfile.gettempdir(), "chromabind-driven")
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
