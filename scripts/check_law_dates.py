#!/usr/bin/env python3
"""Checks that the company schema's pay rules, the update script's `params` part and the client's
law rules (CLIENT_RULES) write no date of the law: the year a figure or rule starts belongs in the
table of the law's figures (`cifre_lege`, read through `zv_cifra` by the server and through
`zv::core::CifreLege` by the client), never in a rule's text. In the client's sources comments and
string literals are left out. Reads the text each function and
view of the schema steps has after the last step (an older text a later step replaced is history),
without its comments, its quoted strings and the rows of the figures' table, and looks for a year
of 1990-2029 standing alone or as the year of a yyyymm month (201007). A legal citation (Legea
19/2009) and a name that carries a year (baza2009) are no date. Prints each hit with its file,
object and line; exits 1 when there is one.

    scripts/check_law_dates.py [--root DIR]
"""
import argparse, pathlib, re, sys

# Objects whose year is no rule of the pay: the labour inspectorate's statement sets each
# employee's pay of December 2009 beside the month's, a layout of that statement.
NOT_RULES = {'statinspectorat': 'the statement compares with December 2009 by its layout'}

# The client's sources whose rules of the law read the month's figures from the table.
CLIENT_RULES = [
    'admin/rules/params/parametriimpliciti.cpp',
    'admin/rules/repair/integritate.cpp',
    'admin/rules/repair/integritate.h',
    'budget/rules/declaratii/declaratii.cpp',
    'budget/rules/obligatii/fisierepredare.cpp',
    'core/helpers/coduricaen.cpp',
    'core/helpers/coduricaen.h',
    'declarations/rules/cumul/cumul.cpp',
    'declarations/rules/cumul/viramentecumul.cpp',
    'declarations/rules/cumul/viramentecumul.h',
    'declarations/forms/tfsomaj.cpp',
    'declarations/rules/somaj/somajdb.cpp',
    'declarations/rules/somaj/somajdb.h',
    'imports/rules/tolvina/preluaremin.cpp',
    'imports/rules/tolvina/preluaremin.h',
    'timesheet/rules/realizari.cpp',
    'budget/rules/contributii/contributii.cpp',
    'core/pay/contributiiconventie.cpp',
    'core/pay/contributiiconventie.h',
    'budget/rules/viramente/viramente.cpp',
    'budget/rules/viramente/note.cpp',
    'd112/rules/angajator.cpp',
    'd112/rules/declaratie.cpp',
    'd112/rules/declaratie.h',
    'd112/rules/generator.cpp',
    'd112/rules/generator.h',
    'd112/rules/validare.cpp',
    'declarations/rules/pensii/pensii.cpp',
    'documents/rules/contracte.cpp',
    'documents/rules/contracte.h',
    'declarations/rules/sanatate/sanatate.cpp',
    'monthend/rules/deschidereluna.cpp',
    'monthend/rules/inchidereluna.cpp',
    'reports/rules/coloanestat.cpp',
    'reports/print/qrstatlichidare.cpp',
    'timesheet/rules/sickleave/concedii.cpp',
    'timesheet/rules/sickleave/certificat.cpp',
]

# The client's sources whose years are no date of the law, each with its reason (they are not
# checked; a year a rule of the law starts with goes into the table, never here).
NOT_CLIENT_RULES = {
    'imports/rules/takeovers/wizardchecks.cpp':
        'the takeover\'s one-off correction "Validare sporuri 2010" moves the bonuses of December 2009 '
        'into January 2010 of an old program\'s data: a fact of that data, not a rule of a month',
    'database/seedtexts.cpp':
        'the public seed: the working days shipped for 2001-2008, the calendar\'s legal holidays it '
        'seeds (the clerk edits them), the company lists\' column defaults; no company schema, no pay rule',
}

CPP_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"' + r"|'(?:[^'\\\n]|\\.)*'", re.S)
OBJECT = re.compile(r'create\s+(?:or\s+replace\s+)?(function|view)\s+:schema\.(\w+)', re.I)
NOISE = re.compile(r"--[^\n]*|'(?:[^']|'')*'", re.S)
DOLLAR = re.compile(r'\$\w*\$')
YEAR = re.compile(r'(?<![\w./])(?:199\d|20[0-2]\d)(?:0[1-9]|1[0-2])?(?![\w./])')


def bodies(text):
    """(name, kind, start, text) of each function and view defined in a step text."""
    found = list(OBJECT.finditer(blanked(text)))  # a definition written inside a string is none
    for i, m in enumerate(found):
        if m.group(1).lower() == 'function':
            quote = DOLLAR.search(text, m.end())
            end = text.find(quote.group(0), quote.end()) if quote else -1
            end = len(text) if end < 0 else end + len(quote.group(0))
        else:
            end = text.find(';\n', m.end())
            end = len(text) if end < 0 else end + 1
        if i + 1 < len(found):
            end = min(end, found[i + 1].start())
        signature = ''
        if m.group(1).lower() == 'function':
            close = text.find(')', m.end())
            signature = re.sub(r'\s+', ' ', re.sub(r'\bp_\w+\s+', '', text[m.end():close + 1]))
        yield (m.group(2), signature), m.start(), text[m.start():end]


def blanked(text):
    """`text` with comments and quoted strings blanked, lines kept."""
    return NOISE.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent)
    root = pathlib.Path(parser.parse_args().root)
    latest = {}
    for step in sorted((root / 'data' / 'schema').glob('*.sql')):
        text = step.read_text(encoding='utf-8')
        for key, start, body in bodies(text):
            latest[key] = (step, text.count('\n', 0, start) + 1, body)
    problems = []
    for (name, _), (step, first, body) in sorted(latest.items()):
        if name in NOT_RULES:
            continue
        for n, line in enumerate(blanked(body).split('\n')):
            if YEAR.search(line):
                problems.append(f'{step.relative_to(root)}:{first + n}: {name}: {body.split(chr(10))[n].strip()}')
    params = root / 'data' / 'update' / 'params.sql'
    for n, line in enumerate(blanked(params.read_text(encoding='utf-8')).split('\n'), 1):
        if YEAR.search(line):
            problems.append(f'{params.relative_to(root)}:{n}: {line.strip()}')
    for name in NOT_CLIENT_RULES:
        if not (root / name).is_file():
            problems.append(f'{name}: listed as no rule of the law, but there is no such file')
    for name in CLIENT_RULES:
        source = root / name
        text = CPP_NOISE.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), source.read_text(encoding='utf-8'))
        for n, line in enumerate(text.split('\n'), 1):
            if YEAR.search(line):
                problems.append(f'{name}:{n}: {source.read_text(encoding="utf-8").split(chr(10))[n - 1].strip()}')
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} dates of the law written into pay rules; put them in cifre_lege')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
