"""The maintainer's guide against the build: its code map names every room, and its table of
floors gives each room exactly the rooms CMakeLists.txt lets it use."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read(name):
    with open(os.path.join(SOURCE, name), encoding="utf-8") as f:
        return f.read()


def rooms_of_the_build(cmake):
    """Each room's directory with the directories of the rooms it links or sees the headers of."""
    directory = dict(re.findall(r"^add_tree_library\((\w+) (\w+)\)", cmake, re.M))
    uses = {room: set() for room in directory.values()}
    for target, arguments in re.findall(r"^target_link_libraries\((\w+) ([^)]*)\)", cmake, re.M):
        if target in directory:
            uses[directory[target]] |= {directory[a] for a in arguments.split() if a in directory}
    for target, room in re.findall(r"^room_headers\((\w+) \w+ (\w+)\)", cmake, re.M):
        if target in directory:
            uses[directory[target]].add(room)
    return uses


def floors_of_the_guide(guide):
    """The table under "Floors": each room of a row with the rooms named in its second cell (what
    stands in parentheses is no room of the tree)."""
    table = guide.split("### Floors", 1)[1].split("\n## ", 1)[0]
    floors = {}
    for line in table.splitlines():
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if not line.startswith("| `") or len(cells) != 2:
            continue
        named = re.sub(r"\([^)]*\)", "", cells[1])
        used = set() if named == "nothing of the tree" else set(re.findall(r"[a-z0-9_]+", named))
        for room in re.findall(r"`([a-z0-9_]+)/`", cells[0]):
            floors[room] = used
    return floors


class CodeMap(unittest.TestCase):
    def setUp(self):
        self.build = rooms_of_the_build(read("CMakeLists.txt"))
        self.guide = read("doc/maintaining.md")

    def test_the_floors_give_each_room_the_rooms_it_links(self):
        floors = floors_of_the_guide(self.guide)
        for room, uses in sorted(self.build.items()):
            with self.subTest(room=room):
                self.assertIn(room, floors)
                self.assertEqual(floors[room], uses - {"unicode_module"})

    def test_the_map_names_every_room(self):
        listing = self.guide.split("## Code map", 1)[1].split("### Floors", 1)[0]
        named = set(re.findall(r"^([a-z0-9_]+)/ ", listing, re.M))
        self.assertEqual(sorted(set(self.build) - named), [])


if __name__ == "__main__":
    tui.main()
