# The run's host on Blender's side: what the run does to the scene and shows while it
# works (the Frontend, on the main thread), and a host that answers from a script.
import bpy

from . import dialogs, runs


def redraw_all(window_manager):
    for window in window_manager.windows:
        for area in window.screen.areas:
            area.tag_redraw()


class Frontend:
    """Progress in the window manager's indicator and the status bar, materials set on
    the objects, every box and dialog logged."""

    def __init__(self, context, nodes=None):
        self.window_manager = context.window_manager
        self.workspace = context.workspace
        self.nodes = nodes
        self.log = runs.RunLog()
        self.progress_up = False
        # Materials set on objects so far.
        self.applied = 0
        self._title = ""

    def _status(self, text):
        if self.workspace is not None:
            self.workspace.status_text_set(text)

    def progress_start(self, title):
        self._title = title
        self.progress_up = True
        self.window_manager.progress_begin(0, 100)
        self._status(title + "  (Esc cancels)")

    def progress_update(self, percent):
        self.window_manager.progress_update(percent)
        self._status("%s %d%%  (Esc cancels)" % (self._title, percent))

    def progress_end(self):
        if self.progress_up:
            self.progress_up = False
            self.window_manager.progress_end()
            self._status(None)

    def redraw(self):
        redraw_all(self.window_manager)

    def set_material(self, node, material):
        self.nodes.set_material(node, material)
        self.applied += 1

    def note(self, text):
        self.log.notes.append(text)

    def show(self, kind, text, reply):
        """A box or the table dialog for a session; reply gets its answer."""
        dialogs.show(kind, text, reply, self.log)


class ScriptedHost:
    """Answers the run at once: the table given for its dialog, the questions from
    Answers, the cancel query Yes from the cancel_after-th node on (-1: never)."""

    def __init__(self, frontend, table, answers, cancel_after=-1):
        self.frontend = frontend
        self._table = table
        self._answers = answers
        self._cancel_after = cancel_after
        self._polls = 0

    def choose_table(self, initial_dir):
        self.frontend.log.add(runs.DIALOG, initial_dir, self._table)
        return self._table

    def ask(self, text):
        answer = self._answers.next()
        self.frontend.log.add(runs.QUESTION, text, answer)
        return answer

    def show_error(self, text):
        self.frontend.log.add(runs.ERROR, text)

    def show_info(self, text):
        self.frontend.log.add(runs.INFO, text)

    def cancelled(self):
        self._polls += 1
        return 0 <= self._cancel_after < self._polls

    def __getattr__(self, name):
        # Progress, redraw, notes and materials go straight to the front end.
        return getattr(self.frontend, name)
