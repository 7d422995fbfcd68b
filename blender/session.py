# A run that works while Blender stays live: the core runs in a thread of its own, and
# what it asks of the host (boxes, the table dialog, materials to set, progress) is
# taken on Blender's main thread, from the operator's modal handler, as bpy wants.
import queue
import threading
import time

from . import runs

# Materials the run may set ahead of the main thread: also how far past an Esc it goes.
AHEAD = 500

_running = None


def running():
    """The session that is working now, or None: runs come one at a time."""
    return _running


class Reply:
    """An answer the worker waits for, given on the main thread."""

    def __init__(self, fallback):
        self._event = threading.Event()
        self._value = fallback
        self.fallback = fallback

    def give(self, value):
        if not self._event.is_set():
            self._value = value
            self._event.set()

    def wait(self):
        self._event.wait()
        return self._value


class _WorkerHost:
    """The host the core calls from the worker thread: each call becomes a request."""

    def __init__(self, session, table):
        self._session = session
        self._table = table

    def choose_table(self, initial_dir):
        if self._table:
            self._session.post("logged", runs.DIALOG, initial_dir, self._table)
            return self._table
        return self._session.wait_for(runs.DIALOG, initial_dir, "")

    def ask(self, text):
        return self._session.wait_for(runs.QUESTION, text, False)

    def show_error(self, text):
        self._session.wait_for(runs.ERROR, text, None)

    def show_info(self, text):
        self._session.wait_for(runs.INFO, text, None)

    def note(self, text):
        self._session.post("note", text)

    def progress_start(self, title):
        self._session.post("progress_start", title)

    def progress_update(self, percent):
        self._session.post("progress_update", percent)

    def progress_end(self):
        self._session.post("progress_end")

    def cancelled(self):
        return self._session.cancel.is_set()

    def redraw(self):
        self._session.post("redraw")

    def set_material(self, node, material):
        self._session.ahead.acquire()
        self._session.post("set_material", node, material)


class Session:
    """job(host) runs in a thread; pump() on the main thread hands its requests to a
    front end, whose show(kind, text, reply) puts up a box or dialog and gives reply the
    answer when the user has one."""

    def __init__(self, job, table=""):
        global _running
        self.cancel = threading.Event()
        self.ahead = threading.Semaphore(AHEAD)
        self.result = None
        self.error = None
        self._requests = queue.SimpleQueue()
        self._pending = None
        self._closed = False
        self._thread = threading.Thread(target=self._work, args=(job, table), daemon=True,
                                        name="Chromabind run")
        _running = self
        self._thread.start()

    def _work(self, job, table):
        try:
            self._requests.put(("done", job(_WorkerHost(self, table))))
        except BaseException as error:  # handed to the main thread, which reports it
            self._requests.put(("failed", error))

    # The worker's side.
    def post(self, *request):
        self._requests.put(request)

    def wait_for(self, kind, text, fallback):
        reply = Reply(fallback)
        if self._closed:
            return fallback
        self._requests.put(("show", kind, text, reply))
        return reply.wait()

    # The main thread's side.
    def pump(self, frontend, budget=0.02):
        """Hands frontend what came in, for at most budget seconds; True once the run is over."""
        deadline = time.monotonic() + budget
        while time.monotonic() < deadline:
            try:
                request = self._requests.get_nowait()
            except queue.Empty:
                return False
            kind, arguments = request[0], request[1:]
            if kind == "done":
                self.result = arguments[0]
                return self._over()
            if kind == "failed":
                self.error = arguments[0]
                return self._over()
            try:
                self._hand(frontend, kind, arguments)
            except Exception as error:
                # What Blender refused ends the run; the worker finishes what it started.
                if self.error is None:
                    self.error = error
                self.cancel.set()
        return False

    def _hand(self, frontend, kind, arguments):
        if kind == "set_material":
            self.ahead.release()
            frontend.set_material(*arguments)
        elif kind == "show":
            box, text, reply = arguments
            self._pending = reply
            frontend.show(box, text, reply)
        elif kind == "logged":
            frontend.log.add(*arguments)
        else:
            getattr(frontend, kind)(*arguments)

    def _over(self):
        global _running
        self._thread.join()
        if _running is self:
            _running = None
        return True

    def close(self):
        """Ends the session early (Blender cancelled the operator): the run is cancelled,
        a question waiting is answered as a user who does nothing would."""
        global _running
        self._closed = True
        self.cancel.set()
        if self._pending is not None:
            self._pending.give(self._pending.fallback)
        for _ in range(AHEAD):
            self.ahead.release()
        self._thread.join(timeout=5)
        if _running is self:
            _running = None
