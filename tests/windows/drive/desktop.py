"""The X server the Windows host runs in, as a person at it sees and uses it: keys and
clicks through xdotool, the screen through ImageMagick's import, the clipboard through
xclip. Wine draws every window itself (no window manager), so an X window's geometry is
the Windows window's frame."""

import os
import subprocess
import time


def run(*command, check=True):
    return subprocess.run(command, check=check, capture_output=True, text=True).stdout


class Screen:
    """One screenshot: rows of (r, g, b) pixels."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def save_window(self, frame, path):
        """The window's part of the screen as a PNG, as the README shows it."""
        x, y, width, height = frame
        rows = [self.rgb[((y + row) * self.width + x) * 3:((y + row) * self.width + x + width) * 3]
                for row in range(height)]
        ppm = path[:-4] + ".ppm"
        with open(ppm, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (width, height) + b"".join(rows))
        subprocess.run(["/usr/bin/convert", ppm, path], check=True)
        os.remove(ppm)

    def save(self, path):
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (self.width, self.height) + self.rgb)
        # PNG for the image viewer, when the real convert is there.
        if os.path.exists("/usr/bin/convert"):
            subprocess.run(["/usr/bin/convert", path, path[:-4] + ".png"], check=False)


# ImageMagick's, not a stand-in of the same name earlier on the PATH.
IMPORT = "/usr/bin/import" if os.path.exists("/usr/bin/import") else "import"


def screenshot():
    data = subprocess.run([IMPORT, "-window", "root", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each after white space.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    return Screen(width, height, data[at + 1:at + 1 + width * height * 3])


def key(*names):
    for name in names:
        run("xdotool", "key", "--clearmodifiers", name)
        time.sleep(0.15)


def type_text(text):
    run("xdotool", "type", "--delay", "20", text)


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    time.sleep(0.2)


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard", check=False)


def window_names():
    """The names of the X windows there are, Wine's own helpers left out."""
    ids = run("xdotool", "search", "--onlyvisible", "--name", "", check=False).split()
    names = []
    for window in ids:
        name = run("xdotool", "getwindowname", window, check=False).strip()
        if name:
            names.append(name)
    return names


def wait_for_window(name, seconds=20, exact=True):
    """The id of the visible window whose name is name (or starts with it)."""
    escaped = "".join("\\" + c if c in ".*+?()[]{}|^$\\" else c for c in name)
    pattern = "^%s$" % escaped if exact else "^%s" % escaped
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False).split()
        if found:
            time.sleep(0.4)  # painted
            return found[-1]
        time.sleep(0.1)
    raise AssertionError("no window %r came up; there are %r" % (name, window_names()))


def geometry(window):
    values = dict(line.split("=") for line in run(
        "xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
