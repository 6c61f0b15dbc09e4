#!/usr/bin/python3
"""Times LibreOffice Calc's recalculation of the sheets that RecalculationBench.cpp and
FormulaEntryBench.cpp time, inside the office process, for comparison with bench_sheet.

Needs libreoffice-calc-nogui, python3-uno and libreoffice-script-provider-python. Run with
Debian's python3 (the one that imports uno):  /usr/bin/python3 bench/sheet/office_recalc.py

The office is started headless with a profile of its own; the timing itself runs as a Python
macro inside the office (time.perf_counter around setFormula of A1 and calculate()), so the
figures hold no inter-process calls. Prints the median and the lowest of the runs in ms.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno

MACRO = r'''
import statistics
import time

from com.sun.star.beans import PropertyValue

ROWS, COLS = 256, 26


def column(c):
    return chr(ord("A") + c)


def fan(sheet):
    # Column A counts up from A1, every other cell adds its row's column-A cell to the cell above.
    formulas = []
    for r in range(ROWS):
        row = []
        for c in range(COLS):
            if c == 0:
                row.append("=1" if r == 0 else "=A%d+1" % r)
            else:
                above = "0" if r == 0 else "%s%d" % (column(c), r)
                row.append("=%s+$A%d" % (above, r + 1))
        formulas.append(tuple(row))
    sheet.getCellRangeByName("A1:Z256").setFormulaArray(tuple(formulas))


def chain(sheet):
    # Column by column from A1 down to Z256, each cell reads the one entered before it.
    cells = [(c, r) for c in range(COLS) for r in range(ROWS)]
    grid = [[""] * COLS for _ in range(ROWS)]
    grid[0][0] = "=1"
    for (pc, pr), (c, r) in zip(cells, cells[1:]):
        grid[r][c] = "=%s%d+1" % (column(pc), pr + 1)
    sheet.getCellRangeByName("A1:Z256").setFormulaArray(tuple(tuple(row) for row in grid))


def time_recalc(doc, fill, runs):
    sheet = doc.Sheets.getByIndex(0)
    fill(sheet)
    doc.calculateAll()
    a1 = sheet.getCellByPosition(0, 0)
    times = []
    for i in range(runs):
        start = time.perf_counter()
        a1.setFormula("=%d" % (i + 2))
        doc.calculate()
        times.append((time.perf_counter() - start) * 1000.0)
    last = sheet.getCellByPosition(COLS - 1, ROWS - 1).getValue()
    return "%.2f ms median, %.2f ms lowest (Z256 = %g)" % (statistics.median(times), min(times), last)


def time_entry(desktop, runs):
    times = []
    for _ in range(runs):
        doc = new_sheet(desktop)
        sheet = doc.Sheets.getByIndex(0)
        cells = [(c, r) for c in range(COLS) for r in range(ROWS)]
        start = time.perf_counter()
        sheet.getCellByPosition(0, 0).setFormula("=1")
        for (pc, pr), (c, r) in zip(cells, cells[1:]):
            sheet.getCellByPosition(c, r).setFormula("=%s%d+1" % (column(pc), pr + 1))
        doc.calculate()
        times.append((time.perf_counter() - start) * 1000.0)
        doc.close(True)
    return "%.2f ms median, %.2f ms lowest" % (statistics.median(times), min(times))


def new_sheet(desktop):
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))


def run(*args):
    desktop = XSCRIPTCONTEXT.getDesktop()
    lines = []
    for name, fill in (("fan", fan), ("chain", chain)):
        doc = new_sheet(desktop)
        lines.append("recalculation after A1, %s: %s" % (name, time_recalc(doc, fill, 50)))
        doc.close(True)
    lines.append("entering the chain cell by cell: %s" % time_entry(desktop, 5))
    return "\n".join(lines)
'''


def main():
    profile = tempfile.mkdtemp(prefix="office-recalc-")
    scripts = os.path.join(profile, "user", "Scripts", "python")
    os.makedirs(scripts)
    with open(os.path.join(scripts, "recalc.py"), "w") as out:
        out.write(MACRO)
    pipe = "office_recalc_%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
         "-env:UserInstallation=file://" + profile,
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=None if os.environ.get("OFFICE_DEBUG") else subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.5)
        else:
            sys.exit("the office did not start")
        factory = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.script.provider.MasterScriptProviderFactory", context)
        provider = factory.createScriptProvider("")
        script = provider.getScript(
            "vnd.sun.star.script:recalc.py$run?language=Python&location=user")
        result, _, _ = script.invoke((), (), ())
        print(result)
        try:
            context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context).terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=20)
        except subprocess.TimeoutExpired:
            office.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
