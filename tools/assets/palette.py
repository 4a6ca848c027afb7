"""The colours the icon (icon.py) and the trees on the board (textures.py)
share, so that the tree on the desktop and the trees in the game are one
family: green tiers with snow on them, red, golden and blue baubles, and a
golden star. RGB, 0 to 1.

The icon shows these colours as they are. On the board the scene's two
lights leave a tree's crown on average less than half of its texture's
brightness (0.15 ambient and up to 0.6 from the light above the board), so
the crown's texture paints the tiers in the lighter greens at the end of
this list and its snow and baubles at full strength.
"""

GREEN_DARK = (0.02, 0.24, 0.08)
GREEN_LIGHT = (0.16, 0.58, 0.20)
SNOW = (0.96, 0.98, 1.0)
SNOW_SHADOW = (0.72, 0.80, 0.92)
TRUNK = (0.45, 0.27, 0.12)
TRUNK_SHADOW = (0.25, 0.14, 0.06)
RED = (0.86, 0.08, 0.10)
GOLD = (1.0, 0.80, 0.18)
BLUE = (0.12, 0.36, 0.92)
STAR_LIGHT = (1.0, 0.97, 0.75)

# The tiers' greens on the board, before the scene's light: the deep green
# between the tiers, the needles, and the lit tips of the branches.
BOARD_GREEN_DEEP = (0.06, 0.34, 0.12)
BOARD_GREEN = (0.36, 0.84, 0.34)
BOARD_GREEN_TIP = (0.62, 0.95, 0.48)
