"""Pictures of the real game: the built program on a virtual X server (Xvfb,
no window manager, so the game fills the screen), driven like a player by the
end-to-end harness in tests/e2e/, which waits on the game's trace rather than
on the clock. Used by tools/measure-pictures and tools/make-screenshots.

Needs what `scripts/setup --test` installs: Xvfb, xdotool and ImageMagick.
"""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Game, Picture, XServer  # noqa: E402
from scenarios import SOLUTION, park_cursor, play, skip_intro  # noqa: E402

DEFAULT_BINARY = os.path.join(ROOT, "build", "shell", "christmas-pegs")

__all__ = ["DEFAULT_BINARY", "ROOT", "SOLUTION", "Session", "luma", "median", "park_cursor", "play", "read_png",
           "skip_intro"]


def luma(r, g, b):
    """Luma of an sRGB pixel (ITU-R BT.601 weights), 0 to 255."""
    return 0.299 * r + 0.587 * g + 0.114 * b


def read_png(path):
    """A picture file as a harness Picture (8-bit RGB)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, stdout=subprocess.PIPE).stdout
    return Picture(raw, int(size[0]), int(size[1]))


def median(paths, out):
    """The per-pixel median of several pictures: what stands still in them."""
    subprocess.run(["convert", *paths, "-evaluate-sequence", "median", out], check=True)
    return out


class Session:
    """One X server of `size` (width, height) at 24 bits, and the game started on
    it from `cwd` (whose Data/ the game reads) with `arguments`, its trace in `out`."""

    def __init__(self, binary, cwd, out, name, size, arguments=()):
        self.size = size
        self.out = out
        self.x = XServer(size=size, depth=24)
        try:
            self.game = Game(self.x, binary, ROOT, out, name, audio="dummy", cwd=cwd, arguments=arguments)
            self.game.wait_for(r"^first-frame", after=0)
        except BaseException:
            self.x.close()
            raise

    def viewport(self):
        """Where the game draws its picture on the screen: (x, y, width, height), as
        the last `viewport` trace line says (the picture is centred, so the offset
        is the same from either edge)."""
        self.game.read_trace()
        for line in reversed(self.game.lines):
            if line.startswith("viewport "):
                words = line.split()
                w, h = (int(v) for v in words[1].split("x"))
                x, y = (int(v) for v in words[3].split(","))
                return x, y, w, h
        return 0, 0, self.size[0], self.size[1]

    def holes(self):
        """Screen pixel of each hole's tree tip, {(column, row): (x, y)}."""
        vx, vy, vw, vh = self.viewport()
        return {cell: (vx + fx * vw, vy + fy * vh) for cell, (_, _, fx, fy) in self.game.holes.items()}

    def shot(self, name):
        """The whole screen now, as OUT/NAME.png; returns the path."""
        path = os.path.join(self.out, f"{name}.png")
        self.x.screenshot(path, size=self.size)
        return path

    def still_shot(self, name, count=9, gap=0.25):
        """The median of `count` screenshots `gap` seconds apart, as OUT/NAME.png: the
        falling snow taken out (a flake covers a pixel in few of them)."""
        paths = []
        for i in range(count):
            paths.append(self.shot(f"{name}-{i}"))
            time.sleep(gap)
        path = median(paths, os.path.join(self.out, f"{name}.png"))
        for p in paths:
            os.remove(p)
        return path

    def to_board(self):
        """Skips the intro and parks the bottle off the board, the 32 trees standing."""
        skip_intro(self.game)
        self.game.wait_for(r"^pegs 32 ", after=0)
        park_cursor(self.game)
        self.game.drawn_after(0.7)  # past the skip's pause and the cursor's last move

    def close(self):
        try:
            if self.game.proc.poll() is None:
                self.game.key("Escape")
                self.game.key("Escape")
                try:
                    self.game.wait_exit(15)
                except Exception:
                    self.game.kill()
        finally:
            self.x.close()
