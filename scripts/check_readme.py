#!/usr/bin/env python3
"""Checks the README split: the top README.md at most 40,000 bytes, a README.md in every subsystem
folder, docs/performance.md present, and every figure line of the README before the split (numbers
with ms, s, MB, KB, GB, % or a ratio) and every benchmark command found again in docs/performance.md
or a folder README (a line of a section the top README keeps may stay there; it is listed).

    scripts/check_readme.py [commit-of-the-old-README]     (default b48f776)
"""
import pathlib, re, subprocess, sys

root = pathlib.Path(__file__).resolve().parent.parent
commit = sys.argv[1] if len(sys.argv) > 1 else 'b48f776'
old = subprocess.run(['git', '-C', str(root), 'show', f'{commit}:README.md'], check=True,
                     capture_output=True, text=True).stdout.splitlines()
FOLDERS = ('platform database data core personnel timesheet reports layoutprint monthend admin budget '
           'formprinters d112 declarations bank payroll shell').split()
failures = []

top = (root / 'README.md').read_bytes()
if len(top) > 40000:
    failures.append(f'README.md has {len(top)} bytes (at most 40,000)')
for f in FOLDERS:
    if not (root / f / 'README.md').is_file():
        failures.append(f'{f}/README.md is missing')
perf = root / 'docs' / 'performance.md'
if not perf.is_file():
    failures.append('docs/performance.md is missing')

moved = [perf] + [root / f / 'README.md' for f in FOLDERS] + [root / 'data' / 'schema' / 'README.md']
text = '\n'.join(p.read_text(encoding='utf-8') for p in moved if p.is_file())
lines = {' '.join(l.split()) for l in text.splitlines()}
flat = ' '.join(text.split())

FIGURE = re.compile(r'\d(?:[\d,.]*\d)?\s?(?:ms|s|MB|KB|GB|MiB|%|x)(?![\w])|\bratios?\b[^|]*\d|\d x \d')
COMMAND = re.compile(r'build/tests/\S*bench\S*|scripts/callgrind\S*')
toptext = ' '.join(top.decode('utf-8').split())
figures = commands = kept = 0
for n, line in enumerate(old, 1):
    s = ' '.join(line.split())
    if FIGURE.search(line):
        figures += 1
        if s not in lines and s not in flat:
            if s in toptext:  # a rule of the top README's own sections (the screen's size)
                kept += 1
                print(f'kept in README.md: line {n}: {s[:90]}')
                continue
            failures.append(f'figure line {n} of the old README not found: {s[:100]}')
    for c in COMMAND.findall(line):
        commands += 1
        if c.strip('`') not in perf.read_text(encoding='utf-8'):
            failures.append(f'benchmark command {c} (line {n}) not in docs/performance.md')

print(f'README.md {len(top)} bytes; {figures} figure lines ({kept} kept in README.md) and {commands} '
      f'benchmark commands checked')
for f in failures:
    print('FAIL', f)
sys.exit(1 if failures else 0)
