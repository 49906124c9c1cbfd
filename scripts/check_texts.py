#!/usr/bin/env python3
"""Checks the texts a person sees for misspellings met before: the string literals of the C++
sources, the quoted strings of the SQL files, the program's data files and the clerk's guide.
Prints each hit with its file and line; exits 1 when there is one.

    scripts/check_texts.py [--root DIR]
"""
import argparse, os, pathlib, re, sys

# Each misspelling with the word meant.
MISSPELLINGS = {
    'relizari': 'realizari',
    'sagiul': 'stagiul',
    'inndicatori': 'indicatori',
    'santate': 'sanatate',
    'success': 'succes',
    'trabsfer': 'transfer',
    'nepafonata': 'neplafonata',
    'conventi': 'conventii',
    'pentru pentru': 'pentru',
}
# Parts of words where they stand; "success" only as a word of its own (the names in code,
# such as ExportResult::Success, are no text: only the quoted strings are read).
WORD = re.compile(r'relizari|sagiul|inndicatori|santate|trabsfer|nepafonata|(?<![A-Za-z])conventi(?![a-z])'
                  r'|(?<![A-Za-z])pentru pentru(?![a-z])|(?<![A-Za-z])success(?![a-z])', re.I)
CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
SQL_TOKEN = re.compile(r'--[^\n]*|\'(?:[^\']|\'\')*\'', re.S)
DATA_SUFFIXES = {'.xml', '.ini', '.rtf', '.txt', '.desktop', '.ts', '.csv', '.html'}
SKIPPED = {'tests', 'docs'}  # docs/user is read on its own


def literals(text, token, quote):
    """The quoted strings of `text` with the offset each starts at, comments left out."""
    for m in token.finditer(text):
        if m.group(0).startswith(quote):
            yield m.start(), m.group(0)


def hits(path, root):
    text = path.read_text(encoding='utf-8', errors='replace')
    if path.suffix in ('.cpp', '.h'):
        pieces = literals(text, CPP_TOKEN, '"')
    elif path.suffix == '.sql':
        pieces = literals(text, SQL_TOKEN, "'")
    else:
        pieces = [(0, text)]
    for start, piece in pieces:
        for m in WORD.finditer(piece):
            word = m.group(0).lower()
            line = text.count('\n', 0, start + m.start()) + 1
            yield f'{path.relative_to(root)}:{line}: "{m.group(0)}" (meant: {MISSPELLINGS[word]})'


def files(root):
    for folder, dirs, names in os.walk(root):
        here = pathlib.Path(folder)
        if here == root:
            dirs[:] = [d for d in dirs if not d.startswith('.') and not d.startswith('build') and d not in SKIPPED]
        else:
            dirs[:] = [d for d in dirs if not d.startswith('.')]
        in_data = here.relative_to(root).parts[:1] == ('data',)
        for n in names:
            p = here / n
            if p.suffix in ('.cpp', '.h', '.sql') or (in_data and p.suffix in DATA_SUFFIXES):
                yield p
    guide = root / 'docs' / 'user'
    if guide.is_dir():
        yield from sorted(guide.glob('*.md'))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', default=str(pathlib.Path(__file__).resolve().parent.parent))
    root = pathlib.Path(ap.parse_args().root).resolve()
    found = [h for p in files(root) for h in hits(p, root)]
    for h in found:
        print(h)
    checked = sum(1 for _ in files(root))
    print(f'{checked} files checked, {len(found)} misspellings', file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
