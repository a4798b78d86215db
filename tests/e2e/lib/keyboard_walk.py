#!/usr/bin/env python3
"""Prints the remote keys (xdotool names) that type a text on Lumora's on-screen keyboard.

    keyboard_walk.py STATE_FILE [--more] TEXT [--done]

The keyboard opens on the letters page, shift off, with "a" focused; these are its keys and its
moving rules (arrows stop at the edges, Up/Down aim for the column the last Left/Right chose).
Quick keys ("http://", ".com") are used where the text has them. Where the walk ends is kept in
STATE_FILE; --more starts from there (the keyboard stayed open) instead of a fresh opening.
"""
import json
import sys

# (what it types or does, first column, columns spanned)
def chars(s):
    return [(c, i, 1) for i, c in enumerate(s)]

LETTERS = [chars("1234567890"), chars("abcdefghij"), chars("klmnopqrst"), chars("uvwxyz.-_@"),
           [("<shift>", 0, 2), ("<page>", 2, 2), (" ", 4, 3), ("<delete>", 7, 3)],
           [("http://", 0, 3), (".com", 3, 2), (":", 5, 1), ("/", 6, 1), ("<done>", 7, 3)]]
SYMBOLS = [chars("1234567890"), chars(":/.-_@?=&%"), chars("!#$+*(),;~"), chars("'\"[]{}<>\\|"),
           [("<page>", 0, 4), (" ", 4, 3), ("<delete>", 7, 3)],
           [("http://", 0, 3), (".com", 3, 2), ("^", 5, 1), ("`", 6, 1), ("<done>", 7, 3)]]
QUICK = ("http://", ".com")


class Walk:
    def __init__(self):
        self.page, self.shift = LETTERS, 0  # shift: 0 off, 1 once, 2 locked
        self.row, self.key, self.column = 1, 0, 0
        self.keys = []

    def key_at(self, row, column):
        for i, (_, start, span) in enumerate(self.page[row]):
            if column < start + span:
                return i
        return len(self.page[row]) - 1

    def find(self, what):
        for r, row in enumerate(self.page):
            for i, (name, _, _) in enumerate(row):
                if name == what:
                    return r, i
        return None

    def go(self, what):
        r, i = self.find(what)
        while self.row != r:
            self.keys.append("Down" if self.row < r else "Up")
            self.row += 1 if self.row < r else -1
            self.key = self.key_at(self.row, self.column)
        while self.key != i:
            self.keys.append("Right" if self.key < i else "Left")
            self.key += 1 if self.key < i else -1
            self.column = self.page[self.row][self.key][1]

    def ok(self):
        self.keys.append("Return")
        name = self.page[self.row][self.key][0]
        if name == "<page>":
            self.page = SYMBOLS if self.page is LETTERS else LETTERS
            self.shift = 0
            self.key = self.key_at(self.row, self.column)
        elif name == "<shift>":
            self.shift = (self.shift + 1) % 3
        elif len(name) == 1 and self.shift == 1:
            self.shift = 0

    def press(self, what):
        if self.find(what) is None:
            self.go("<page>")
            self.ok()
        self.go(what)
        self.ok()

    def type(self, text):
        i = 0
        while i < len(text):
            quick = next((q for q in QUICK if text.startswith(q, i)), None)
            if quick:
                self.press(quick)
                i += len(quick)
                continue
            c = text[i]
            if c.isalpha() and c.isupper() != (self.shift != 0):
                if self.page is not LETTERS:
                    self.go("<page>")
                    self.ok()
                self.go("<shift>")
                self.ok()
                if c.islower() and self.shift:  # once -> locked -> off
                    self.ok()
            self.press(c.lower())
            i += 1


def main():
    args = sys.argv[1:]
    state_file = args.pop(0)
    more = "--more" in args
    done = "--done" in args
    text = [a for a in args if a not in ("--more", "--done")][0]
    walk = Walk()
    if more:
        with open(state_file) as f:
            state = json.load(f)
        walk.page = SYMBOLS if state["symbols"] else LETTERS
        walk.shift, walk.row, walk.key, walk.column = (state["shift"], state["row"],
                                                       state["key"], state["column"])
    walk.type(text)
    if done:
        walk.go("<done>")
        walk.keys.append("Return")
    with open(state_file, "w") as f:
        json.dump({"symbols": walk.page is SYMBOLS, "shift": walk.shift, "row": walk.row,
                   "key": walk.key, "column": walk.column}, f)
    print(" ".join(walk.keys))


if __name__ == "__main__":
    main()
