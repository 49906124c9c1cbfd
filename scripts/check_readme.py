#!/usr/bin/env python3
"""Checks the READMEs' split: the top README.md at most 40,000 bytes, a README.md in every folder of
ZOVIRAV_FOLDERS, docs/performance.md present, no benchmark figure in the top README (the figures
live in docs/performance.md, one a measure, the earlier ones in its history; the rules of the
screen's size stay), and every benchmark program the build makes named in docs/performance.md with
its command, every command it names a program the build makes.

    scripts/check_readme.py [--root DIR]
"""
import argparse, pathlib, re, subprocess, sys

FIGURE = re.compile(r'\d(?:[\d,.]*\d)?\s?(?:ms|s|MB|KB|GB|MiB|%)(?![\w])|\bratios? (?:to|of)\b[^|]*\d')
# The top README's rules that carry a size but are no benchmark's figure.
NOT_FIGURES = re.compile(r'1280 x 800|4 MB|40,000|\b60 minutes|2 cores')
BENCH_TARGET = re.compile(r'add_executable\(\s*(\w*bench\w*)')
BENCH_COMMAND = re.compile(r'build/tests/[\w/]*?/(\w*bench\w*)')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent)
    root = pathlib.Path(parser.parse_args().root)
    failures = []

    top = (root / 'README.md').read_bytes()
    if len(top) > 40000:
        failures.append(f'README.md has {len(top)} bytes (at most 40,000): move a section\'s detail into its folder\'s README')
    folders = re.search(r'set\(\s*ZOVIRAV_FOLDERS\s+([^)]*)\)', (root / 'CMakeLists.txt').read_text(encoding='utf-8'))
    for f in re.sub(r'#[^\n]*', '', folders.group(1)).split():
        if not (root / f / 'README.md').is_file():
            failures.append(f'{f}/README.md is missing')
    perf = root / 'docs' / 'performance.md'
    perf_text = perf.read_text(encoding='utf-8') if perf.is_file() else ''
    if not perf_text:
        failures.append('docs/performance.md is missing')

    for n, line in enumerate(top.decode('utf-8').splitlines(), 1):
        if FIGURE.search(line) and not NOT_FIGURES.search(line):
            failures.append(f'README.md:{n}: a benchmark figure belongs in docs/performance.md: {line.strip()[:90]}')

    made = set()
    listed = subprocess.run(['git', '-C', str(root), 'ls-files', '-co', '--exclude-standard', '*CMakeLists.txt'],
                            check=True, capture_output=True, text=True).stdout.split()
    for cmake in listed:
        if (root / cmake).is_file():
            made.update(BENCH_TARGET.findall((root / cmake).read_text(encoding='utf-8')))
    named = set(BENCH_COMMAND.findall(perf_text)) | set(re.findall(r'`(\w*bench\w*)`', perf_text))
    for b in sorted(made - named):
        failures.append(f'the benchmark {b} is not in docs/performance.md')
    for b in sorted(set(BENCH_COMMAND.findall(perf_text)) - made):
        failures.append(f'docs/performance.md names build/tests/.../{b}, which no CMakeLists.txt makes')

    print(f'README.md {len(top)} bytes; {len(made)} benchmark programs checked')
    for f in failures:
        print('FAIL', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
