"""Writes the messages that the recognizer's training pictures show, one
per line, deterministic from the seed and the catalogues installed.

The text comes from sources the benchmark never draws from: the Chinese
message catalogues (and their English originals) of the Debian packages
installed under /usr/share/locale, cut into chat-sized pieces; tokens of
the forms chats are full of (times, prices, numbers, links, addresses)
made of random letters and digits here; and strings of random characters
from the model's own character list, so that training shows every glyph
and not only common words. Punctuation comes in both widths: the marks
between and after the pieces are drawn from both forms, and half of the
catalogue pieces have each mark turned to its other width by chance, so
that the model learns a mark's width from its glyph and not from the
script around it. Pieces are also joined and ended with the Chinese dash
"——", and a fifth of the catalogue messages quote a piece in brackets ("「」", "『』",
"【】", "《》" and others), as chat writers quote names and titles: the
catalogues hardly use either, so the model had seen few of their glyphs.

usage: training_text.py CHARACTER_LIST COUNT SEED > messages.txt
"""

import gettext
import glob
import random
import re
import sys

_FORMAT = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[hlLqjzt]*[a-zA-Z%]|\{[^}]*\}|<[^>]*>|&\w+;|_(?=\w)|\\n|\n|\t")


def catalogue_texts():
    texts = []
    for path in sorted(glob.glob("/usr/share/locale/zh_CN/LC_MESSAGES/*.mo")):
        with open(path, "rb") as f:
            try:
                catalogue = gettext.GNUTranslations(f)._catalog
            except Exception:
                continue
        for original, translated in sorted(catalogue.items(), key=str):
            if not isinstance(original, str) or not original:
                continue
            for text in (translated, original):
                if isinstance(text, str):
                    for piece in _FORMAT.sub(" ", text).split("  "):
                        piece = " ".join(piece.split())
                        if 2 <= len(piece) <= 60:
                            texts.append(piece)
    return sorted(set(texts))


def token(pick):
    letters = "abcdefghijklmnopqrstuvwxyz"
    word = lambda n: "".join(pick.choice(letters) for _ in range(n))
    kind = pick.randrange(9)
    if kind == 0:
        return "%d:%02d" % (pick.randrange(24), pick.randrange(60))
    if kind == 1:
        return pick.choice(["¥", "$", "￥", ""]) + "%d.%02d" % (pick.randrange(1, 9999), pick.randrange(100))
    if kind == 2:
        return "https://%s.%s/%s" % (word(pick.randint(3, 8)), pick.choice(["com", "cn", "org", "net", "io"]), word(pick.randint(2, 8)))
    if kind == 3:
        return "%s@%s.com" % (word(pick.randint(3, 8)), word(pick.randint(2, 6)))
    if kind == 4:
        return "%d-%02d-%02d" % (pick.randint(2000, 2030), pick.randint(1, 12), pick.randint(1, 28))
    if kind == 5:
        return "%d%s" % (pick.randint(-20, 40), pick.choice(["℃", "°C", "%", "％", "kg", "km"]))
    if kind == 6:
        return "1%d" % pick.randrange(10**9, 10**10)
    if kind == 7:
        return word(pick.randint(1, 3)).upper() + str(pick.randrange(1000))
    return pick.choice(["!!", "??", "……", "...", "~", "：）", "-_-", "//", "✔", "ll", "ss", "oo"])


# Marks that chat writers type in either width after any script: each pair
# is the half-width form and the full-width form.
_WIDTH_PAIRS = [(",", "，"), (".", "。"), ("!", "！"), ("?", "？"), (":", "："),
                (";", "；"), ("~", "～"), ("(", "（"), (")", "）")]
_OTHER_WIDTH = dict([(a, b) for a, b in _WIDTH_PAIRS] + [(b, a) for a, b in _WIDTH_PAIRS])
# What joins two pieces of a message, and what ends one: both widths of
# each mark, so that the model learns the width from the glyph drawn and
# not from the script around it.
_JOINS = ["", " ", "，", ",", "。", ".", "、", "：", ":", "；", ";", "～", "~", "！", "!", "？", "?",
          "——"]
_ENDS = ["。", ".", "！", "!", "？", "?", "～", "~", "……", "...", "!!", "！！", "??", "？？",
         "~~", "～～", "，", ",", "、", "——"]
# The brackets chat writers quote a name, a title or a term in.
_QUOTES = [("「", "」"), ("『", "』"), ("【", "】"), ("《", "》"), ("“", "”"), ("（", "）"),
           ("(", ")"), ("[", "]")]


def swap_widths(text, pick):
    """`text` with each mark of a width pair turned to its other width with
    an even chance: a Chinese message is as often typed with half-width
    marks as with full-width ones. A mark between two letters or digits
    ("3.5", "a.b") is part of a token and keeps its width."""
    def in_token(at):
        return (0 < at < len(text) - 1 and text[at - 1].isascii() and text[at - 1].isalnum()
                and text[at + 1].isascii() and text[at + 1].isalnum())
    return "".join(_OTHER_WIDTH[c] if c in _OTHER_WIDTH and not in_token(at) and pick.random() < 0.5
                   else c for at, c in enumerate(text))


def main():
    characters = [line.rstrip("\n") for line in open(sys.argv[1], encoding="utf-8")]
    count, seed = int(sys.argv[2]), int(sys.argv[3])
    pick = random.Random(seed)
    texts = catalogue_texts()
    punctuation = "，。！？、：；“”‘’（）《》,.!?:;()\"' "
    out = []
    while len(out) < count:
        kind = pick.random()
        if kind < 0.55:
            parts = [pick.choice(texts) for _ in range(pick.choice([1, 1, 2]))]
            if pick.random() < 0.5:
                parts = [swap_widths(part, pick) for part in parts]
            if pick.random() < 0.4:
                parts.insert(pick.randrange(len(parts) + 1), token(pick))
            if pick.random() < 0.2:
                at = pick.randrange(len(parts))
                opening, closing = pick.choice(_QUOTES)
                parts[at] = opening + parts[at] + closing
            text = pick.choice(_JOINS).join(parts)
        elif kind < 0.75:
            text = "".join(pick.choice(characters) for _ in range(pick.randint(2, 18)))
        elif kind < 0.9:
            text = " ".join(token(pick) for _ in range(pick.randint(1, 3)))
        else:
            text = "".join(pick.choice(characters + list(punctuation)) for _ in range(pick.randint(3, 20)))
        if pick.random() < 0.35:
            text += pick.choice(_ENDS)
        text = " ".join(text.split())
        if text:
            out.append(text)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
