#!/usr/bin/env python3
"""Writes the import's fixtures (see README.md) from the shipped JSON and the published
okato.spr of the whole classifier (../shared/data/okato-real/okato.spr beside the repository,
or the path given as the first argument)."""
import glob, json, os, sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, '..', '..', '..', '..')
published = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, '..', 'shared', 'data', 'okato-real', 'okato.spr')
regions = ('26', '30', '45')

rows = []
for name in sorted(glob.glob(os.path.join(root, 'data', 'okato', '*.json'))):
    rows += [r for r in json.load(open(name, encoding='utf-8')) if r['code'][:2] in regions]
half = len(rows) // 2
for name, part in (('okato-a.json', rows[:half]), ('okato-b.json', rows[half:])):
    with open(os.path.join(here, name), 'w', encoding='utf-8') as f:
        f.write(json.dumps(part, ensure_ascii=False))


def csv_line(code, name, real_download=False):
    parts = [code[0:2], code[2:5], code[5:8], code[8:11]]
    if real_download:
        parts = [str(int(p)) for p in parts]
        if len(name) > 40:
            name = name.replace(' ', '^', 1)
    fields = parts + ['1' if code[8:] == '000' else '2', name, '', '', '1/2020', '1', '01.01.2020', '01.01.2020']
    return ';'.join('"' + f.replace('"', '""') + '"' for f in fields)


by_code = sorted(rows, key=lambda r: r['code'])
with open(os.path.join(here, 'okato-cp1251.csv'), 'wb') as f:
    f.write(''.join(csv_line(r['code'], r['name']) + '\r\n' for r in by_code).encode('cp1251'))
with open(os.path.join(here, 'okato-utf8.csv'), 'wb') as f:
    f.write(b'\xef\xbb\xbf' + ''.join(csv_line(r['code'], r['name'], True) + '\n' for r in by_code).encode('utf-8'))
lines = open(published, 'rb').read().split(b'\r\n')[:-1]
with open(os.path.join(here, 'okato.spr'), 'wb') as f:
    f.write(b''.join(l + b'\r\n' for l in lines if l[:2].decode() in regions))
