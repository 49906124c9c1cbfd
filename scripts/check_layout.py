#!/usr/bin/env python3
"""The floor plan of the tree, checked on the sources (the build graph's own rules are checked by
the configure step, cmake/Zovirav.cmake). Prints every violation, one a line, and exits 1 when
there is any.

    scripts/check_layout.py [--root DIR] [--check N ...]

  3  no folder includes a header of a later folder of ZOVIRAV_FOLDERS (tests/<S> counts as S)
  5  no file of a forms/ or print/ room holds SQL text (select, insert, update ... set, delete from)
  6  a subsystem folder holds only the rooms rules, print, forms, program, its README.md and its
     CMakeLists.txt
  7  no two headers outside tests/ share a file name
  8  "from public.scheme_zovirav" is read only in core/data, shell/ and admin/
  9  the program's folder (applicationDirPath) is named only by the places' layer, by the start of
     the form printers that lie beside the program and by a main data module made without a folder:
     every file is read from the defaults and written in the user's places (platform/rtl/programpaths.h)
 10  no file of a forms/ or print/ room runs a query: no dataset given a statement (setSql) and no
     statement run on a connection (exec, tryExec, scalar, readRows); the queries run in rules
     functions that hand the rows up; no dataset is opened there (open(), setActive(true)): a rules
     function opens it and hands it, or its rows, up; and no transaction is opened there (a zv::db::Transaction, begin/commit/rollback on a
     connection): a write of several steps runs in one transaction of a rules function
 11  no file of a rules/ room shows a message box or asks through one (messageboxes.h, atentie.h):
     a rule asks its questions through callbacks (zv::core::Intrebari) and returns outcomes
 14  every path of the tree and every library a README.md names in backquotes exists: a path whose
     first part is a top folder or file of the tree (or a folder beside the README), a source or
     script file named alone, a library zv_<part>_... whose first part some library has
"""


import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.inc')
HEADER_SUFFIXES = ('.h', '.hpp')
# Folders of ZOVIRAV_FOLDERS that are not subsystems: the layers below them, the report engine
# and the form printers (an engine and programs, which keep their shape), and the shell.
NOT_SUBSYSTEMS = {'platform', 'database', 'data', 'core', 'layoutprint', 'formprinters', 'shell'}
ROOMS = {'rules', 'print', 'forms', 'program'}
FOLDER_FILES = {'README.md', 'CMakeLists.txt'}
IDENTITY_READERS = ('core/data/', 'shell/', 'admin/')
PROGRAM_FOLDER_USERS = ('platform/rtl/programpaths.cpp', 'budget/forms/ud100.cpp', 'core/data/udm.cpp')


def project_files(root):
    """The tree's files, relative to the root, without build trees and what git ignores."""
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files', '-co', '--exclude-standard', '-z'],
                             check=True, capture_output=True).stdout.decode('utf-8', 'replace')
        files = [f for f in out.split('\0') if f and os.path.isfile(os.path.join(root, f))]
        if files:
            return sorted(files)
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for base, dirs, names in os.walk(root):
        rel = os.path.relpath(base, root)
        dirs[:] = [d for d in dirs if not d.startswith('.') and not (rel == '.' and d.startswith('build'))]
        for n in names:
            files.append(os.path.normpath(os.path.join(rel, n)))
    return sorted(files)


def folders_in_order(root):
    """ZOVIRAV_FOLDERS of the root CMakeLists.txt, in order."""
    with open(os.path.join(root, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = f.read()
    m = re.search(r'set\(\s*ZOVIRAV_FOLDERS\s+([^)]*)\)', text)
    if not m:
        sys.exit('check_layout: ZOVIRAV_FOLDERS not found in CMakeLists.txt')
    return re.sub(r'#[^\n]*', '', m.group(1)).split()


def read(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        return f.read()


def folder_of(path):
    """The folder a file belongs to: its first path part, tests/<S> counting as S."""
    parts = path.split('/')
    if parts[0] == 'tests' and len(parts) > 2:
        return parts[1]
    return parts[0]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def check_includes(root, files, order):
    """3: every include resolves to a header of the file's own folder or an earlier one."""
    rank = {f: i for i, f in enumerate(order)}
    headers = [f for f in files if f.endswith(SOURCE_SUFFIXES)]
    by_name = defaultdict(list)
    for h in headers:
        by_name[os.path.basename(h)].append(h)
    found = []
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        own = folder_of(path)
        if own not in rank:
            continue
        text = read(root, path)
        for m in INCLUDE.finditer(text):
            kind, name = m.group(1), m.group(2)
            if kind == '"':
                local = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if local in by_name.get(os.path.basename(name), []):
                    continue  # beside the file
            candidates = [h for h in by_name.get(os.path.basename(name), [])
                          if h == name or h.endswith('/' + name)]
            ranked = [rank[folder_of(h)] for h in candidates if folder_of(h) in rank]
            if not ranked or len(ranked) < len(candidates):
                continue  # a header outside the folders (test support, system)
            if min(ranked) > rank[own]:
                line = text.count('\n', 0, m.start()) + 1
                later = sorted({folder_of(h) for h in candidates})
                found.append(f'check 3: {path}:{line}: includes {name} of the later folder '
                             f'{", ".join(later)} ({own} may include only its own and earlier folders)')
    return found


STRING = re.compile(r'R"(?P<d>[^(\s]*)\((?P<raw>.*?)\)(?P=d)"|"(?P<text>(?:[^"\\\n]|\\.)*)"', re.S)
SQL = [
    re.compile(r'\bselect\b[\s\S]*?\bfrom\b', re.I),
    re.compile(r'\bselect\s+[a-z_][\w.]*\s*\(', re.I),
    re.compile(r'\binsert\s+into\b', re.I),
    re.compile(r'\bupdate\s+\S+\s+set\b', re.I),
    re.compile(r'\bdelete\s+from\b', re.I),
]


def strip_comments(text):
    """The text with // and /* */ comments blanked (string literals kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == '"' or text.startswith('R"', i):
            m = STRING.match(text, i)
            if not m:
                out.append(c)
                i += 1
                continue
            out.append(m.group(0))
            i = m.end()
        elif c == "'":
            m = re.match(r"'(?:[^'\\\n]|\\.)*'", text[i:])
            step = m.end() if m else 1
            out.append(text[i:i + step])
            i += step
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def literals(text):
    """The string literals of a C++ text, adjacent ones joined, with the line each starts on."""
    text = strip_comments(text)
    pieces = []
    last_end = None
    for m in STRING.finditer(text):
        value = m.group('raw') if m.group('raw') is not None else m.group('text')
        line = text.count('\n', 0, m.start()) + 1
        between = text[last_end:m.start()] if last_end is not None else None
        if pieces and between is not None and re.fullmatch(r'[\s)]*(QStringLiteral\(|QLatin1String\(|u8?|L)?\s*', between):
            pieces[-1] = (pieces[-1][0], pieces[-1][1] + value)
        else:
            pieces.append((line, value))
        last_end = m.end()
    return pieces


def in_room(path, rooms):
    parts = path.split('/')
    return parts[0] != 'tests' and any(p in rooms for p in parts[1:-1])


def check_sql(root, files):
    """5: no SQL text in the files of a forms/ or print/ room."""
    found = []
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES) or not in_room(path, {'forms', 'print'}):
            continue
        for line, value in literals(read(root, path)):
            for rule in SQL:
                m = rule.search(value)
                if m:
                    found.append(f'check 5: {path}:{line}: SQL text in a {"/".join(sorted({"forms", "print"} & set(path.split("/"))))} '
                                 f'room: "{value[:60]}"')
                    break
    return found


QUERY_CALLS = [
    re.compile(r'(?:\.|->)\s*setSql\s*\('),
    re.compile(r'(?:\bdb\s*\(\s*\)|\b\w*(?:db|Db|conn|Conn|connection|Connection))\s*(?:\.|->)\s*'
               r'(?:exec|tryExec|scalar|readRows|readTableInParts)\s*\('),
]

DATASET_OPENS = re.compile(r'(?:\.|->)\s*(?:open\s*\(\s*\)|setActive\s*\(\s*true\s*\))')

TRANSACTION_OPENS = [
    re.compile(r'\b(?:zv\s*::\s*)?(?:db\s*::\s*)?Transaction\s+\w+\s*[({]'),
    re.compile(r'(?:\bdb\s*\(\s*\)|\b\w*(?:db|Db|conn|Conn|connection|Connection))\s*(?:\.|->)\s*'
               r'(?:begin|commit|rollback)\w*\s*\('),
]


def check_queries(root, files):
    """10: no query run, dataset opened or transaction opened in a forms/ or print/ room."""
    found = []
    rules = ([(rule, 'runs a query', 'run it in a rules function that hands the rows up') for rule in QUERY_CALLS]
             + [(DATASET_OPENS, 'opens a dataset', 'let a rules function open it and hand it up')]
             + [(rule, 'opens a transaction', 'write the steps in one transaction of a rules function')
                for rule in TRANSACTION_OPENS])
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES) or not in_room(path, {'forms', 'print'}):
            continue
        text = strip_comments(read(root, path))
        room = "/".join(sorted({"forms", "print"} & set(path.split("/"))))
        for rule, what, instead in rules:
            for m in rule.finditer(text):
                line = text.count('\n', 0, m.start()) + 1
                found.append(f'check 10: {path}:{line}: {what} in a {room} room ("{m.group(0).strip()}"): {instead}')
    return found


MESSAGE_BOX_HEADERS = re.compile(r'^\s*#\s*include\s*[<"](?:[\w/]*/)?(messageboxes|atentie)\.h[>"]', re.M)
MESSAGE_BOX_CALLS = re.compile(r'\bzv::ui::(?:showMessage|messageDlg|messageBoxes|confirmDeletion)\b|\batentie(?:Stergere)?\s*\(')


def check_rules_messages(root, files):
    """11: no message box shown or asked in a rules/ room."""
    found = []
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES) or not in_room(path, {'rules'}):
            continue
        raw = read(root, path)
        text = strip_comments(raw)
        for m in list(MESSAGE_BOX_HEADERS.finditer(text)) + list(MESSAGE_BOX_CALLS.finditer(text)):
            line = text.count('\n', 0, m.start()) + 1
            found.append(f'check 11: {path}:{line}: a message box in a rules room ("{m.group(0).strip()}"): '
                         f'ask through a callback (zv::core::Intrebari) and return the outcome')
    return found


def check_rooms(root, order):
    """6: a subsystem folder holds only its rooms, its README.md and its CMakeLists.txt."""
    found = []
    for folder in order:
        if folder in NOT_SUBSYSTEMS:
            continue
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            found.append(f'check 6: {folder}/: the folder of ZOVIRAV_FOLDERS does not exist')
            continue
        for entry in sorted(os.listdir(base)):
            if entry.startswith('.'):
                continue
            full = os.path.join(base, entry)
            if os.path.isdir(full) and entry in ROOMS:
                continue
            if os.path.isfile(full) and entry in FOLDER_FILES:
                continue
            kind = 'folder' if os.path.isdir(full) else 'file'
            found.append(f'check 6: {folder}/{entry}: a {kind} outside the rooms '
                         f'({", ".join(sorted(ROOMS))}, README.md, CMakeLists.txt)')
    return found


def check_header_names(files):
    """7: no two headers outside tests/ share a file name."""
    by_name = defaultdict(list)
    for path in files:
        if path.endswith(HEADER_SUFFIXES) and not path.startswith('tests/'):
            by_name[os.path.basename(path)].append(path)
    return [f'check 7: {name}: the same header name in {", ".join(paths)}'
            for name, paths in sorted(by_name.items()) if len(paths) > 1]


def check_identity_reads(root, files):
    """8: the company's identity row is read only in core/data, shell/ and admin/."""
    found = []
    needle = re.compile(r'from\s+public\.scheme_zovirav\b', re.I)
    for path in files:
        if (not path.endswith(SOURCE_SUFFIXES) or path.startswith('tests/')
                or path.startswith(IDENTITY_READERS)):
            continue
        text = read(root, path)
        for m in needle.finditer(text):
            line = text.count('\n', 0, m.start()) + 1
            found.append(f'check 8: {path}:{line}: reads public.scheme_zovirav (only core/data, shell/ and admin/ may)')
    return found


def check_program_folder(root, files):
    """9: applicationDirPath only in the places' layer and the two users that need the programs' folder."""
    found = []
    for path in files:
        if (not path.endswith(SOURCE_SUFFIXES) or path.startswith('tests/') or path in PROGRAM_FOLDER_USERS):
            continue
        text = strip_comments(read(root, path))
        for m in re.finditer(r'\bapplicationDirPath\b', text):
            line = text.count('\n', 0, m.start()) + 1
            found.append(f'check 9: {path}:{line}: names the program\'s folder (read from zv::rtl::defaultsFolder(), '
                         f'write through programpaths.h)')
    return found


README_SOURCES = ('.h', '.cpp', '.py', '.sh', '.cmake')
CMAKE_TARGET = re.compile(r'\b(?:zovirav_library|add_library|add_executable|zovirav_program|add_custom_target)\(\s*([\w-]+)')
BACKQUOTED = re.compile(r'`([^`\n]+)`')
LIBRARY = re.compile(r'\bzv_\w+')


def check_readmes(root, files):
    """14: the paths and libraries the READMEs name exist."""
    fileset = set(files)
    dirs = set()
    for f in files:
        d = os.path.dirname(f)
        while d:
            dirs.add(d)
            d = os.path.dirname(d)
    top = {f.split('/')[0] for f in files}
    names = {os.path.basename(f) for f in files}
    libraries = set()
    for f in files:
        if os.path.basename(f) == 'CMakeLists.txt' or f.endswith('.cmake'):
            libraries.update(CMAKE_TARGET.findall(read(root, f)))
    # a zv_ name is a library's when its first part is one a library has (not a server function's)
    parts = {l.split('_')[1] for l in libraries if l.startswith('zv_') and l.count('_') >= 1}
    found = []
    for readme in (f for f in files if os.path.basename(f) == 'README.md'):
        text = read(root, readme)
        here = os.path.dirname(readme)
        for m in BACKQUOTED.finditer(text):
            token = m.group(1).strip()
            line = text.count('\n', 0, m.start()) + 1
            for lib in LIBRARY.findall(token):
                if lib.split('_')[1] in parts and lib not in libraries and not lib.endswith('_'):
                    found.append(f'check 14: {readme}:{line}: names the library {lib}, which no CMakeLists.txt defines')
            # a command, a pattern, a placeholder or a setting is no path
            if (' ' in token or token.startswith(('-', '$', '~', '/', '.', 'http')) or re.search(r'[<>*{}()=:]|\.\.\.', token)
                    or re.search(r'NNNN|MMMM|yyyy', token)):
                continue
            path = token.rstrip('/')
            if '/' in path:
                first = path.split('/')[0]
                if first in top:
                    candidate = path
                elif here and os.path.isdir(os.path.join(root, here, first)):
                    candidate = os.path.normpath(os.path.join(here, path))
                else:
                    continue  # a place of the installation, a key of the settings
                if candidate not in fileset and candidate not in dirs:
                    found.append(f'check 14: {readme}:{line}: names {token}, which is not in the tree')
            elif path.endswith(README_SOURCES) and path not in names:
                found.append(f'check 14: {readme}:{line}: names the file {token}, which is not in the tree')
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--check', type=int, action='append', choices=[3, 5, 6, 7, 8, 9, 10, 11, 14],
                        help='run only these checks (repeatable)')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    checks = set(args.check or [3, 5, 6, 7, 8, 9, 10, 11, 14])
    files = project_files(root)
    order = folders_in_order(root)
    found = []
    if 3 in checks:
        found += check_includes(root, files, order)
    if 5 in checks:
        found += check_sql(root, files)
    if 6 in checks:
        found += check_rooms(root, order)
    if 7 in checks:
        found += check_header_names(files)
    if 8 in checks:
        found += check_identity_reads(root, files)
    if 9 in checks:
        found += check_program_folder(root, files)
    if 10 in checks:
        found += check_queries(root, files)
    if 11 in checks:
        found += check_rules_messages(root, files)
    if 14 in checks:
        found += check_readmes(root, files)
    for line in found:
        print(line)
    if found:
        print(f'{len(found)} violation(s) of the layout', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
