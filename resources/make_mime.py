#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes resources/tarvik-editor-mime.xml, the MIME type of our saved games.

    python3 resources/make_mime.py

The rules repeat the scenario table of src/model/Scenarios.cpp, which this
script reads; the package tests check every row of the written file against
the table the editor reads by. The written file is committed; the build does
not run this script.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

SCENARIO_OFFSET = 211
# The prestige words lie behind the unit table: its last byte is U + 20260.
LAST_BYTE_AFTER_TABLE = 20260
# GLib sniffs 4096 bytes of a file, Qt 16384: no unit table ends inside them.
SNIFF_BUFFER = 4096


def scenario_offsets():
    with open(os.path.join(ROOT, "src", "model", "Scenarios.cpp"), encoding="utf-8") as f:
        rows = re.findall(r'\{"[^"]*",\s*(\d+)\}', f.read())
    if len(rows) != 39:
        raise SystemExit("make_mime.py: expected 39 scenario rows, found %d" % len(rows))
    return [int(r) for r in rows]


def differs(offset, value, mask=0xFF):
    """Matches that hold when (byte & mask) differs from value: one per bit."""
    return ['<match type="byte" offset="%d" value="0x%02x" mask="0x%02x"/>'
            % (offset, (~value) & (1 << bit) & 0xFF, 1 << bit)
            for bit in range(8) if mask & (1 << bit)]


# A file that begins "$FL2" or "$FL3" (an SPSS data file) is never one of
# ours: some byte of its first four differs from that signature.
NOT_SPSS = (differs(0, ord("$")) + differs(1, ord("F")) + differs(2, ord("L"))
            + differs(3, ord("2"), 0xFE))  # "2" and "3" differ in bit 0 alone


def rule(indent, scenario, size_byte, inner=()):
    pad = " " * indent
    lines = [pad + '<match type="byte" offset="%d" value="%d">' % (SCENARIO_OFFSET, scenario)]
    lines.append(pad + '  <match type="byte" offset="%d" value="0" mask="0">' % size_byte
                 if inner else
                 pad + '  <match type="byte" offset="%d" value="0" mask="0"/>' % size_byte)
    if inner:
        lines += [pad + "    " + m for m in inner]
        lines.append(pad + "  </match>")
    lines.append(pad + "</match>")
    return lines


def main():
    offsets = scenario_offsets()
    whole = []
    for n, u in enumerate(offsets, 1):
        whole.append("      <!-- scenario %d: unit table at %d -->" % (n, u))
        whole += rule(6, n, u + LAST_BYTE_AFTER_TABLE, NOT_SPSS)
    sniffed = []
    for n in range(1, len(offsets) + 1):
        sniffed += rule(6, n, SNIFF_BUFFER - 1)
    text = """<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- Written by resources/make_mime.py from the scenario table; edit that
     script, not this file.

     The saved games of Tarvik. The name says little: other programs name
     their files *.sav too (SPSS data files, at the default glob weight 50,
     above ours), so a saved game is told by its content:

     - the scenario number at offset 211 is 1 to 39,
     - the file reaches to the end of that scenario's prestige words, which lie
       behind the scenario's unit table (offset U): it holds a byte at
       U + 20260, and
     - it does not begin like an SPSS data file ("$FL2", "$FL3").

     The first rule, at priority 80, checks all of it. Readers that look as
     far into a file as a rule asks (File::MimeInfo, which xdg-mime uses) take
     it before the name. Readers that sniff the first bytes only (GLib reads
     4096, Qt 16384) never see the end of a unit table, so the second rule,
     at a priority below every other type's, tells them what fits into their
     buffer (the scenario number, and a file of at least 4096 bytes); they use
     it to choose among the types that claim the name, and an SPSS data file
     still goes by SPSS's own rule, whose priority is higher. -->
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-tarvik-savegame">
    <comment>Tarvik saved game</comment>
    <sub-class-of type="application/octet-stream"/>
    <generic-icon name="application-x-generic"/>
    <glob pattern="*.sav" weight="10"/>
    <magic priority="80">
%s
    </magic>
    <magic priority="10">
%s
    </magic>
  </mime-type>
</mime-info>
""" % ("\n".join(whole), "\n".join(sniffed))
    with open(os.path.join(HERE, "tarvik-editor-mime.xml"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
