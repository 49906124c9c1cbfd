#!/usr/bin/env python3
"""The clerk's guide names the program's own captions and keys.

Every text the guide quotes ("...") must be one the program's sources hold (a caption, a message, a
list item; the hot-key '&' left out), and every key written before a menu caption (7 "Operatii
speciale", 2 "Parametrii aplicatiei") must be that caption's key in the program's menu tables.
A quoted text may leave parts out with "..." and name the month, year or fiscal code as LL, AAAA,
CUI. Exits 1 and names each text or key the program does not have.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
guide = pathlib.Path(sys.argv[2])
skip = {"tests", "build", ".git", ".pgdata", ".pgtest", ".local", "docs"}

sources = []
for path in root.rglob("*"):
    if path.suffix not in {".cpp", ".h", ".sql"} or not path.is_file():
        continue
    if skip.intersection(path.relative_to(root).parts[:1]):
        continue
    sources.append(path.read_text(encoding="utf-8", errors="replace"))
code = "\n".join(sources)

# The texts as a person sees them: adjacent literals joined, escapes undone, hot keys dropped.
corpus = re.sub(r'"\s*\n\s*"', "", code)
corpus = re.sub(r'"(\s*)"', "", corpus)
corpus = re.sub(r"'\s*\|\|\s*'", "", corpus)  # SQL's joined literals
corpus = corpus.replace('\\"', '"').replace("\\n", "\n").replace("&", "")
corpus = " ".join(corpus.split())

# The menus' keys: each caption with the keys that open it.
keys = {}


def key(k, caption):
    keys.setdefault(caption.replace("&", ""), set()).add(k)


for pattern in (r'\{QStringLiteral\("(\w)"\),\s*"\w+",\s*"([^"]+)"',
                r"\{'(\w)',\s*\"\w+\",\s*\"([^\"]+)\"",
                r"button\('(\w)',\s*\"\w+\",\s*(?:\w+ \? \"[^\"]*\" : )?\"([^\"]+)\""):
    for m in re.finditer(pattern, code):
        key(m.group(1), m.group(2))
# menus whose captions are an array in the buttons' number order
for m in re.finditer(r"Captions\(\)\s*\{\s*static const std::array<const char \*, \d+> captions = \{(.*?)\};", code, re.S):
    for i, caption in enumerate(re.findall(r'"([^"]+)"', m.group(1))):
        key(str(i + 1), caption)
# the main window's nine buttons
main = (root / "shell" / "mainwindow.cpp").read_text(encoding="utf-8")
for i, m in enumerate(re.finditer(r'^\s*\{"([^"]+)", \d+, \d+, (?:true|false),', main, re.M)):
    key(str(i + 1), m.group(1))
if len(keys) < 50:
    sys.exit("the menu tables were not found in the sources (%d captions)" % len(keys))

text = guide.read_text(encoding="utf-8")
text = re.sub(r"`[^`]*`", "", text)  # file names and commands
problems = []
placeholders = re.compile(r"\.\.\.|\bLL\b|\bAAAA\b|\bCUI\b|ana@post2")
for m in re.finditer(r'"([^"]*)"', text):
    line = text.count("\n", 0, m.start()) + 1
    said = " ".join(m.group(1).split())
    for part in placeholders.split(said):
        part = part.strip(" .,")
        if len(part) >= 3 and part not in corpus:
            problems.append('line %d: "%s" is no text of the program' % (line, said))
            break
for m in re.finditer(r'(?<![\w"])([0-9A-Z])\s"([^"]+)"', text):
    k, caption = m.group(1), " ".join(m.group(2).split())
    if caption in keys and k not in keys[caption]:
        line = text.count("\n", 0, m.start()) + 1
        problems.append('line %d: %s "%s": the program\'s key is %s' % (line, k, caption, "/".join(sorted(keys[caption]))))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
