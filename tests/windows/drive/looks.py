"""What a screenshot of the host window shows, found by its pixels: the command panel's
parts, the selection highlight, ink on a background and the dotted focus cue."""

WHITE = (255, 255, 255)
# Wine's default selection colour.
HIGHLIGHT = (48, 150, 250)


class Box:
    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    def __repr__(self):
        return "Box(%d, %d, %d, %d)" % (self.left, self.top, self.right, self.bottom)


def bounds_of(screen, box, wanted):
    """The box around the pixels of box that wanted(pixel) takes; None when there are none."""
    xs, ys = [], []
    for y in range(box.top, box.bottom):
        for x in range(box.left, box.right):
            if wanted(screen.pixel(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Box(min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def utility_list(screen, frame):
    """The white inside of the utility list, at the top of the command panel."""
    x, y, width, height = frame
    found = bounds_of(screen, Box(x + width - 200, y + 30, x + width - 6, y + 200),
                      lambda p: p == WHITE)
    assert found, "no utility list at the top right of the window"
    return found


def command_panel(screen, frame):
    """The command panel below the utility list, down to the status bar."""
    x, y, width, height = frame
    listed = utility_list(screen, frame)
    return Box(listed.left, listed.bottom + 6, listed.right, y + height - 30)


def ink(screen, box):
    """The box around everything drawn in box that is not its background (its top left
    pixel)."""
    background = screen.pixel(box.left + 2, box.top + 2)
    return bounds_of(screen, box, lambda p: sum(abs(a - b) for a, b in zip(p, background)) > 90)


def highlighted_rows(screen, box):
    """The rows of box that the selection highlight fills for the most part."""
    rows = []
    for y in range(box.top, box.bottom):
        filled = sum(screen.pixel(x, y) == HIGHLIGHT for x in range(box.left, box.right))
        if filled > (box.right - box.left) // 2:
            rows.append(y)
    return rows


def dotted_runs(screen, box, length=10):
    """The horizontal runs of box whose pixels alternate between two colours, as a focus
    rectangle's dotted edges do: (x, y) of each run's start."""
    runs = []
    for y in range(box.top, box.bottom):
        x = box.left
        while x < box.right - 2:
            end = x
            while (end + 2 < box.right and screen.pixel(end, y) != screen.pixel(end + 1, y)
                   and screen.pixel(end, y) == screen.pixel(end + 2, y)):
                end += 1
            if end - x >= length:
                runs.append((x, y))
                x = end
            x += 1
    # A cue's edge is one pixel high; glyphs that alternate do so on rows next to each other.
    starts = set(runs)
    return [(x, y) for x, y in runs
            if not any((x + dx, y + dy) in starts for dx in range(-2, 3) for dy in (-1, 1))]


def cue_count(screen, box):
    """How many focus cues box shows: dotted runs near each other (the edges of one
    rectangle, a row's edge broken by grid lines) are one cue."""
    cues = []
    for x, y in dotted_runs(screen, box):
        near = [cue for cue in cues
                if any(abs(cy - y) <= 30 and abs(cx - x) <= 220 for cx, cy in cue)]
        joined = [(x, y)] + [run for cue in near for run in cue]
        cues = [cue for cue in cues if cue not in near] + [joined]
    return len(cues)
