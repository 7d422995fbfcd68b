# What a run showed and how it was answered, and the answers a script gives in advance.
import re

# The run that ended last, for scripts and tests that look at what it asked.
last = None

QUESTION, ERROR, INFO, DIALOG = "question", "error", "info", "dialog"


class RunLog:
    """Every box and dialog of a run in order, with its answer; notes the host added."""

    def __init__(self):
        self.boxes = []
        self.notes = []
        # Why the run stopped early, when a box or a dialog stopped it.
        self.stop_reason = ""

    def add(self, kind, text, answer=None):
        self.boxes.append((kind, text, answer))
        if kind == QUESTION and answer is False:
            self.stop_reason = "stopped by the answer No to \"%s\"" % text.replace("\n", " ")
        elif kind == ERROR:
            self.stop_reason = "stopped by the error \"%s\"" % text
        elif kind == DIALOG and not answer:
            self.stop_reason = "no ACI Material Table was chosen"
        elif kind == QUESTION:
            self.stop_reason = ""

    def texts(self, kind=None):
        return [text for k, text, _ in self.boxes if kind is None or k == kind]


def remember(log):
    global last
    last = log


class Answers:
    """Yes and No for the questions a script expects, in order: "yes, no" or "y n".
    Questions past the last answer take yes_to_all: Yes when set, otherwise No, as the
    command answers without a terminal."""

    def __init__(self, text="", yes_to_all=False):
        self._given = []
        for word in (w for w in re.split(r"[\s,;]+", text.strip()) if w):
            lowered = word.lower()
            if lowered not in ("y", "yes", "n", "no"):
                raise ValueError("answers: %r is neither yes nor no" % word)
            self._given.append(lowered.startswith("y"))
        self._yes_to_all = yes_to_all

    def next(self):
        return self._given.pop(0) if self._given else self._yes_to_all
