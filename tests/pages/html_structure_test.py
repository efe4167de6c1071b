#!/usr/bin/python3
"""The pages of a write run as a browser sees them.

Runs the golden page test program (the arguments: its path, after the emulator
of a cross build if any) so that it keeps the pages of two calendars, parses
each page with html5lib and checks that a month page holds one month table and
the year page twelve, each with its heading row, its day-name row and six week
rows of seven cells, and that every link from one page of the run to another
names a page the run wrote.
"""

import os
import subprocess
import sys
import tempfile

import html5lib

# Calendar: (file extension, year prefix)
CALENDARS = {
    "defaults": (".html", ""),          # names of the language, MONTHLINKS 3
    "everything": (".htm", "2002"),     # ADDYEAR, HTMLFILENAME 2, STARTYEAR 1
}


def children(element, tag):
    return [c for c in element if isinstance(c.tag, str) and c.tag == tag]


def rows_of(table):
    rows = children(table, "tr")
    for section in ("thead", "tbody", "tfoot"):
        for part in children(table, section):
            rows += children(part, "tr")
    return rows


def check_table(table, where):
    problems = []
    rows = rows_of(table)
    if len(rows) != 8:
        return ["%s: %d rows, not 8" % (where, len(rows))]
    heading = children(rows[0], "td")
    if len(heading) != 1 or heading[0].get("colspan") != "7":
        problems.append("%s: the heading row is not one cell across seven columns" % where)
    for number, row in enumerate(rows[1:], start=1):
        cells = children(row, "td")
        if len(cells) != 7:
            kind = "day-name row" if number == 1 else "week row %d" % (number - 1)
            problems.append("%s: %s has %d cells" % (where, kind, len(cells)))
    return problems


def check_calendar(folder, extension, prefix):
    problems = []
    written = set(os.listdir(folder))
    year_page = prefix + "calendar" + extension
    month_pages = written - {year_page, "current" + extension}
    if len(written) != 14 or year_page not in written or len(month_pages) != 12:
        return ["%s: the run wrote %s" % (folder, sorted(written))]
    targets = set()
    for name in sorted(written):
        with open(os.path.join(folder, name), "rb") as f:
            document = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False,
                                      override_encoding="iso-8859-1")
        tables = list(document.iter("table"))
        expected = 12 if name == year_page else 1
        if len(tables) != expected:
            problems.append("%s: %d month tables, not %d" % (name, len(tables), expected))
        for number, table in enumerate(tables, start=1):
            problems += check_table(table, "%s table %d" % (name, number))
        links = [a.get("href") for a in document.iter("a") if a.get("href") is not None]
        local = [href for href in links if "://" not in href]
        if year_page not in local:
            problems.append("%s: no link to the year page" % name)
        for href in local:
            if href not in written:
                problems.append("%s: link to %r, which the run did not write" % (name, href))
        targets.update(local)
    if not month_pages <= targets:
        problems.append("no page links to %s" % sorted(month_pages - targets))
    return problems


def main():
    program = sys.argv[1:]
    failed = 0
    with tempfile.TemporaryDirectory() as keep:
        env = dict(os.environ, QUILL_PAGES_KEEP=keep)
        only = ":".join("Calendars/GoldenPages.*/" + name for name in CALENDARS)
        subprocess.run(program + ["--gtest_filter=" + only], env=env, check=True, stdout=subprocess.DEVNULL)
        for name, (extension, prefix) in CALENDARS.items():
            problems = check_calendar(os.path.join(keep, name), extension, prefix)
            for problem in problems:
                print("%s: %s" % (name, problem))
            failed += bool(problems)
    print("%d passed, %d failed" % (len(CALENDARS) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
