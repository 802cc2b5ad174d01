#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""A scheme of 255 base items, each with a SERIAL rule of 65,536 values: the
global settings of a sample scheme, then the generated items.
   wide_scheme.py SAMPLE_SCHEME OUT_FILE"""
import sys


def decode(data):
    if data.startswith(b'\xff\xfe'):
        return data.decode('utf-16')
    return data.decode('cp1252', 'replace')

sample, out = sys.argv[1], sys.argv[2]
text = decode(open(sample, 'rb').read())
glob = []
inside = False
for line in text.splitlines():
    if line.strip().startswith('['):
        inside = line.strip().lower() == '[globalsettings]'
    if inside:
        glob.append(line)
lines = glob + ['', '[BaseSection]', 'ItemCount=255', '']
for n in range(1, 256):
    lines += [
        '[BaseItem%02d]' % n, 'TaskIndex=%d' % n, 'Name=Wide%d' % n, 'Icon=01_LINE_SPACING',
        'Title.EN=Wide setting %d' % n, 'Note.EN=A setting of 65536 values',
        'GetInstruction=%02X' % n, 'SetInstruction=1B 1D 1E 03 %02X' % n, 'ParameterCount=2',
        'RuleType=SERIAL', r'Rule.EN=Min=0\rMax=65535\rStep=1\rDisplayAdd=0\rTitle= dots\rmmMultiply=0.1',
        'Default=%d' % (n * 100), '']
open(out, 'wb').write('\r\n'.join(lines).encode('cp1252'))
